#include "driver_binding.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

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

// What is wrong with the file beside the program that the loader would take for `name`;
// empty when there is none there, or one it can open. The loader searches on past a file
// it may not read and names only the last place it tried, so the file is asked itself.
// `refuse` is set when the loader must not be let at it at all: its own open of a FIFO
// would never return. Only the program's own folder is guarded: what LD_LIBRARY_PATH
// names is the user's choice, and the loader meets it before any code of ours runs.
std::string beside_failure(const std::string& name, bool& refuse) {
    refuse = false;
    const std::string folder = App_Folder();
    if (name.find('/') != std::string::npos || folder.empty()) return {};
    const std::string beside = folder + '/' + name;
    struct stat st {};
    if (::stat(beside.c_str(), &st) != 0) {
        const int err = errno;
        if (err == ENOENT && ::lstat(beside.c_str(), &st) != 0) return {};
        return beside + (err == ENOENT ? ": is a link to a missing file"
                                       : std::string(": ") + std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) {
        refuse = true;
        return beside + ": not a regular file";
    }
    // Not blocking: a FIFO put there since the stat must not hold the program either.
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
    std::string beside;
    if (!b.library) {
        bool refuse = false;
        beside = beside_failure(b.name, refuse);
        if (!refuse) b.library = dlopen(b.name.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    void* fn = b.library ? dlsym(b.library, symbol) : nullptr;
    if (fn) {
        b.functions.emplace(symbol, fn);
        return fn;
    }
    const char* loader_says = dlerror();
    // The loader's own reason always stands: it may have failed on another file before it
    // came to ours. A file beside the program that cannot be read is named beside it.
    std::string why = loader_says ? loader_says : "";
    if (!b.library && !beside.empty()) why = why.empty() ? beside : why + " (" + beside + ")";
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
