#include "driver_binding.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "mod_Miscellaneous_Subroutines.h"

namespace velmora::driver {
namespace {

// One user-interface thread calls the driver, so the binding needs no lock.
struct Binding {
    std::string name = "librawlnk.so";
    void* library = nullptr;
    std::map<std::string, void*, std::less<>> functions;
    std::set<std::string, std::less<>> reported;
};

Binding& binding() {
    static Binding b;
    return b;
}

// Length of the dynamic string token `name` ($NAME or ${NAME}) at the head of `entry`; 0
// when it is not there.
std::size_t token_at(std::string_view entry, std::string_view name) {
    if (entry.starts_with("${") && entry.substr(2).starts_with(name) &&
        entry.substr(2 + name.size()).starts_with('}'))
        return name.size() + 3;
    if (!entry.starts_with('$') || !entry.substr(1).starts_with(name)) return 0;
    const std::string_view after = entry.substr(1 + name.size());
    const bool name_goes_on =
        !after.empty() && (std::isalnum(static_cast<unsigned char>(after[0])) || after[0] == '_');
    return name_goes_on ? 0 : name.size() + 1;
}

// A search-path entry with the loader's own tokens expanded; nullopt when one cannot be,
// as the loader then drops the entry. $LIB is left as it stands: its value is the system's.
std::optional<std::string> expand_tokens(std::string_view entry) {
    const auto* platform = reinterpret_cast<const char*>(getauxval(AT_PLATFORM));
    const std::pair<std::string, std::string> tokens[] = {{"ORIGIN", App_Folder()},
                                                          {"PLATFORM", platform ? platform : ""}};
    std::string out;
    while (!entry.empty()) {
        std::size_t used = 0;
        const std::string* value = nullptr;
        for (const auto& [name, v] : tokens) {
            if ((used = token_at(entry, name))) {
                value = &v;
                break;
            }
        }
        if (!value) {
            out += entry[0];
            entry.remove_prefix(1);
            continue;
        }
        if (value->empty()) return std::nullopt;
        out += *value;
        entry.remove_prefix(used);
    }
    return out;
}

// The folders the loader searches for a bare name before the system's own, in its order:
// LD_LIBRARY_PATH (not in secure-execution mode; an empty entry is the current folder),
// then the program's own, velmora's run path.
std::vector<std::string> search_folders() {
    std::vector<std::string> folders;
    const char* list = secure_getenv("LD_LIBRARY_PATH");
    for (std::string_view rest = list ? list : ""; !rest.empty();) {
        const std::size_t end = rest.find_first_of(":;");
        if (auto folder = expand_tokens(rest.substr(0, end)))
            folders.push_back(folder->empty() ? "." : *folder);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
        if (rest.empty()) folders.push_back(".");  // a trailing separator ends an empty entry
    }
    if (std::string own = App_Folder(); !own.empty()) folders.push_back(std::move(own));
    return folders;
}

struct Found {
    std::string path;     // the file to load; empty when none of the candidates will do
    std::string reason;   // why the first one passed over was, naming it
    bool refuse = false;  // a candidate the loader must not be let at: its open of a FIFO
                          // would never return
};

// The file the loader would take for `name`, found here so that none but a regular file is
// ever opened. The loader searches on past a file it may not read and names only the last
// place it tried, so the first reason is kept here.
Found find_library(const std::string& name) {
    std::vector<std::string> paths;
    if (name.find('/') != std::string::npos)
        paths.push_back(name);
    else
        for (const std::string& folder : search_folders()) paths.push_back(folder + '/' + name);
    Found found;
    for (const std::string& path : paths) {
        std::string why;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            const int err = errno;
            if (err == ENOTDIR || (err == ENOENT && ::lstat(path.c_str(), &st) != 0)) continue;
            why = err == ENOENT ? "is a link to a missing file" : std::strerror(err);
        } else if (!S_ISREG(st.st_mode)) {
            found.refuse = true;
            why = "not a regular file";
        } else if (const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); fd < 0) {
            // Not blocking: a FIFO put there since the stat must not hold the program.
            why = std::strerror(errno);
        } else {
            ::close(fd);
            found.path = path;
            return found;
        }
        if (found.reason.empty()) found.reason = path + ": " + why;
    }
    return found;
}

void* lookup(const char* symbol) {
    Binding& b = binding();
    if (auto it = b.functions.find(symbol); it != b.functions.end()) return it->second;
    // A library that failed to load is tried again at the next call: it may have been
    // installed in between.
    dlerror();  // a reason left by another dl call is not this one's
    Found found;
    if (!b.library) {
        found = find_library(b.name);
        // None of ours: the system's folders, unless the loader would meet a FIFO first.
        if (!found.path.empty() || !found.refuse)
            b.library =
                dlopen((found.path.empty() ? b.name : found.path).c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    void* fn = b.library ? dlsym(b.library, symbol) : nullptr;
    if (fn) {
        b.functions.emplace(symbol, fn);
        return fn;
    }
    const char* loader_says = dlerror();
    const std::string why = !b.library && found.path.empty() && !found.reason.empty() ? found.reason
                            : loader_says                                             ? loader_says
                                                                                      : "";
    // The windows only say that no board was found; the reason goes here, once each,
    // though every call tries again.
    if (!why.empty() && b.reported.insert(why).second)
        std::fprintf(stderr, "velmora: cannot use the driver library: %s\n", why.c_str());
    return nullptr;
}

// F is the function type declared in rawlnk.h, so a bound pointer is called with exactly
// the declared signature.
template <typename F, typename... Args>
RL_STATUS call(const char* symbol, Args... args) {
    auto* fn = reinterpret_cast<F*>(lookup(symbol));
    return fn ? fn(args...) : kDriverMissing;
}

}  // namespace

void set_library_name(const std::string& name) {
    Binding& b = binding();
    if (b.library) dlclose(b.library);
    b.library = nullptr;
    b.functions.clear();
    b.reported.clear();
    b.name = name;
}

const std::string& library_name() {
    return binding().name;
}

RL_STATUS RL_ListDevices(void* arg1, void* arg2, uint32_t flags) {
    return call<decltype(::RL_ListDevices)>("RL_ListDevices", arg1, arg2, flags);
}
RL_STATUS RL_OpenEx(void* arg, uint32_t flags, RL_HANDLE* handle) {
    return call<decltype(::RL_OpenEx)>("RL_OpenEx", arg, flags, handle);
}
RL_STATUS RL_Close(RL_HANDLE h) {
    return call<decltype(::RL_Close)>("RL_Close", h);
}
RL_STATUS RL_SetBaudRate(RL_HANDLE h, uint32_t baud) {
    return call<decltype(::RL_SetBaudRate)>("RL_SetBaudRate", h, baud);
}
RL_STATUS RL_SetDataCharacteristics(RL_HANDLE h, uint8_t word_length, uint8_t stop_bits,
                                    uint8_t parity) {
    return call<decltype(::RL_SetDataCharacteristics)>("RL_SetDataCharacteristics", h, word_length,
                                                       stop_bits, parity);
}
RL_STATUS RL_SetFlowControl(RL_HANDLE h, uint16_t flow, uint8_t xon, uint8_t xoff) {
    return call<decltype(::RL_SetFlowControl)>("RL_SetFlowControl", h, flow, xon, xoff);
}
RL_STATUS RL_SetTimeouts(RL_HANDLE h, uint32_t read_ms, uint32_t write_ms) {
    return call<decltype(::RL_SetTimeouts)>("RL_SetTimeouts", h, read_ms, write_ms);
}
RL_STATUS RL_Purge(RL_HANDLE h, uint32_t mask) {
    return call<decltype(::RL_Purge)>("RL_Purge", h, mask);
}
RL_STATUS RL_ResetDevice(RL_HANDLE h) {
    return call<decltype(::RL_ResetDevice)>("RL_ResetDevice", h);
}
RL_STATUS RL_Write(RL_HANDLE h, const void* bytes, uint32_t count, uint32_t* written) {
    const RL_STATUS st = call<decltype(::RL_Write)>("RL_Write", h, bytes, count, written);
    // A write that sent less than asked failed for every caller, whatever it returned: the
    // bytes left over would reach the board on their own.
    return st == RL_OK && written && *written < count ? kShortWrite : st;
}
RL_STATUS RL_Read(RL_HANDLE h, void* buffer, uint32_t count, uint32_t* returned) {
    return call<decltype(::RL_Read)>("RL_Read", h, buffer, count, returned);
}
RL_STATUS RL_GetQueueStatus(RL_HANDLE h, uint32_t* rx_bytes) {
    return call<decltype(::RL_GetQueueStatus)>("RL_GetQueueStatus", h, rx_bytes);
}
RL_STATUS RL_GetDeviceInfo(RL_HANDLE h, uint32_t* type, uint32_t* id, char* serial,
                           char* description, void* spare) {
    return call<decltype(::RL_GetDeviceInfo)>("RL_GetDeviceInfo", h, type, id, serial, description,
                                              spare);
}

}  // namespace velmora::driver
