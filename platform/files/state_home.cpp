/*
 * Works out the folders a program keeps lasting state and temporary files in from the environment,
 * taking a variable only when it holds an absolute path, and reports the current folder.
 */
#include "state_home.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace platform::files {
namespace {

// Null when the variable is unset, empty or relative, so each caller falls back.
const char* absolute_env(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] == '/' ? v : nullptr;
}

}  // namespace

std::string user_state_home() {
    if (const char* x = absolute_env("XDG_STATE_HOME")) return x;
    if (const char* h = absolute_env("HOME")) return std::string(h) + "/.local/state";
    return {};
}

std::string temp_folder() {
    const char* t = absolute_env("TMPDIR");
    return t ? t : "/tmp";
}

std::string current_folder() {
    // getcwd(nullptr, 0) allocates what the path needs, however long.
    const std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    return cwd ? cwd.get() : "";
}

}  // namespace platform::files
