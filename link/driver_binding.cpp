#include "driver_binding.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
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

// A search-path entry with $ORIGIN expanded; nullopt when the entry is not looked at: it
// holds another of the loader's tokens, whose values are the system's, or the program's
// folder is unknown.
std::optional<std::string> expand_origin(std::string_view entry) {
    std::string out;
    while (!entry.empty()) {
        if (token_at(entry, "PLATFORM") || token_at(entry, "LIB")) return std::nullopt;
        if (const std::size_t used = token_at(entry, "ORIGIN")) {
            const std::string origin = App_Folder();
            if (origin.empty()) return std::nullopt;
            out += origin;
            entry.remove_prefix(used);
        } else {
            out += entry[0];
            entry.remove_prefix(1);
        }
    }
    return out;
}

// The folders the loader searches for a bare name before the system's own: LD_LIBRARY_PATH
// (not in secure-execution mode; an empty entry is the current folder), then the
// program's own, velmora's run path.
std::vector<std::string> search_folders() {
    std::vector<std::string> folders;
    const char* list = secure_getenv("LD_LIBRARY_PATH");
    for (std::string_view rest = list ? list : ""; !rest.empty();) {
        const std::size_t end = rest.find_first_of(":;");
        if (auto folder = expand_origin(rest.substr(0, end)))
            folders.push_back(folder->empty() ? "." : *folder);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
        if (rest.empty()) folders.push_back(".");  // a trailing separator ends an empty entry
    }
    if (std::string own = App_Folder(); !own.empty()) folders.push_back(std::move(own));
    return folders;
}

// The first place the loader may open for the bare `name` before the system's folders
// (each folder's glibc-hwcaps subfolders, then the folder) that holds something other than
// a regular file; empty when there is none. Nothing is opened.
std::string first_non_regular(const std::string& name) {
    for (const std::string& folder : search_folders()) {
        std::vector<std::string> paths;
        const std::string hwcaps = folder + "/glibc-hwcaps";
        if (DIR* dir = ::opendir(hwcaps.c_str())) {
            while (const dirent* sub = ::readdir(dir)) {
                const std::string_view sub_name = sub->d_name;
                if (sub_name != "." && sub_name != "..")
                    paths.push_back(hwcaps + '/' + std::string(sub_name) + '/' + name);
            }
            ::closedir(dir);
        }
        paths.push_back(folder + '/' + name);
        for (const std::string& path : paths) {
            struct stat st {};
            if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return path;
        }
    }
    return {};
}

// Why the file beside the program could not be used; empty when there is none there or
// it can be read. The loader searches on past a file it may not read and names only the
// last place it tried, so the file is asked itself.
std::string beside_failure(const std::string& name) {
    const std::string folder = App_Folder();
    if (folder.empty()) return {};
    const std::string beside = folder + '/' + name;
    struct stat st {};
    if (::stat(beside.c_str(), &st) != 0)
        return errno == ENOENT && ::lstat(beside.c_str(), &st) == 0
                   ? beside + ": is a link to a missing file"
                   : std::string();
    if (!S_ISREG(st.st_mode)) return {};
    // Not blocking: a FIFO put there since the stat must not hold the program.
    const int fd = ::open(beside.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return beside + ": " + std::strerror(errno);
    ::close(fd);
    return {};
}

void* lookup(const char* symbol) {
    Binding& b = binding();
    if (auto it = b.functions.find(symbol); it != b.functions.end()) return it->second;
    // A library that failed to load is tried again at the next call: it may have been
    // installed in between.
    dlerror();  // a reason left by another dl call is not this one's
    std::string why;
    if (!b.library) {
        const bool bare = b.name.find('/') == std::string::npos;
        // The loader opens what it finds without O_NONBLOCK: at a FIFO it would wait for a
        // writer, maybe for ever, so it is not let at one.
        if (std::string refuse = bare ? first_non_regular(b.name) : ""; !refuse.empty())
            why = refuse + ": not a regular file";
        else if (!(b.library = dlopen(b.name.c_str(), RTLD_NOW | RTLD_LOCAL)) && bare)
            why = beside_failure(b.name);
    }
    void* fn = b.library ? dlsym(b.library, symbol) : nullptr;
    if (fn) {
        b.functions.emplace(symbol, fn);
        return fn;
    }
    if (const char* loader_says = dlerror(); why.empty() && loader_says) why = loader_says;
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
