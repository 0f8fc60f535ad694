// Loading and saving the stand-in machine, and its calls other than the registry's.
#include "winsys.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "files/atomic_file.h"
#include "hive_text.h"

namespace platform::win {
namespace {

// Byte limit for the configuration file, 1 MiB, handed to read_whole_file and read_failure.
constexpr size_t kMaxConfigFileSize = size_t{1} << 20;

std::string damaged(const std::string& path, const TextError& e) {
    if (e.unsupported) return "winsys: " + path + ": " + e.text() + "; nothing was changed";
    return "winsys: " + path + " is damaged (" + e.text() + "); nothing was changed";
}

std::string unreadable(const std::string& path, size_t max_bytes) {
    return "winsys: cannot read " + path + ": " + files::read_failure(path, max_bytes);
}

}  // namespace

WinSystem::WinSystem(Config config, Hive hive, std::string windows_folder)
    : config_(std::move(config)),
      hive_(std::move(hive)),
      tree_(config_.windir, std::move(windows_folder)) {
    // The token starts with the configured user, groups and privileges, each privilege disabled
    // until adjust_token_privilege enables it.
    token_.user = config_.user.sid;
    token_.groups = config_.groups;
    for (uint32_t luid : config_.privileges) token_.privileges.push_back({luid, false});
}

std::unique_ptr<WinSystem> WinSystem::load(const std::string& root, std::string* error) {
    namespace fs = std::filesystem;
    const std::string config_path = (fs::path(root) / kConfigFileName).string();
    const std::string hive_path = (fs::path(root) / kHiveFileName).string();
    // The first failure returns nullptr with *error set, so the hive is read only once the
    // configuration has parsed.
    auto config_text = files::read_whole_file(config_path, kMaxConfigFileSize);
    if (!config_text) return (*error = unreadable(config_path, kMaxConfigFileSize), nullptr);
    Config config;
    TextError e;
    if (!parse_config(*config_text, &config, &e))
        return (*error = damaged(config_path, e), nullptr);
    auto hive_text = files::read_whole_file(hive_path, kMaxHiveFileSize);
    if (!hive_text) return (*error = unreadable(hive_path, kMaxHiveFileSize), nullptr);
    Hive hive;
    if (!parse_hive(*hive_text, &hive, &e)) return (*error = damaged(hive_path, e), nullptr);
    auto system = std::make_unique<WinSystem>(std::move(config), std::move(hive),
                                              (fs::path(root) / kWindowsFolderName).string());
    // A system not made by load keeps hive_file_ empty, so persist and hive_file_kept return true
    // without touching any file.
    system->hive_file_ = hive_path;
    // The exact text read is the baseline that replace_file_if_unchanged and check_file_unchanged
    // compare the file against.
    system->hive_text_ = std::move(*hive_text);
    return system;
}

bool WinSystem::persist() {
    if (hive_file_.empty()) return true;
    std::string text = format_hive(hive_);
    // Cleared so keep_save_failure reads only an errno set by this attempt.
    errno = 0;
    // What is kept in memory stays as it was read: a changed file is not read again, since
    // the removal under way has judged keys by what it read. A new start reads the change.
    const files::Replaced replaced =
        files::replace_file_if_unchanged(hive_file_, hive_text_, text, lock_wait_);
    // Once given up, later saves only try: waiting for each again would freeze the program
    // for as many times the wait as there are changes left.
    if (replaced == files::Replaced::Locked) lock_wait_ = {};
    if (replaced != files::Replaced::Yes) return keep_save_failure(replaced);
    // The written text becomes the new baseline, so the next save or check expects what this run
    // wrote.
    hive_text_ = std::move(text);
    save_errno_ = 0;  // a later failure of the look is news again
    return true;
}

bool WinSystem::hive_file_kept() {
    if (hive_file_.empty()) return true;
    if (hive_lost_) return false;  // a save found it so and said it
    errno = 0;
    const files::Replaced now = files::check_file_unchanged(hive_file_, hive_text_);
    // Taken right after the call, before the string building below can disturb errno.
    const int reason = errno;
    // Saves may all have gone through: these lines say only what became of the file since.
    if (now == files::Replaced::Changed)
        save_failure_ = "winsys: " + hive_file_ +
                        " was changed after this run last read or saved it; what it holds is "
                        "not what the run left";
    else if (now == files::Replaced::Gone)
        save_failure_ = "winsys: " + hive_file_ +
                        " is gone; it was removed after this run last read or saved it";
    else if (now != files::Replaced::Yes && reason != save_errno_)  // else a save said it
        save_failure_ = "winsys: cannot check " + hive_file_ + ": " +
                        (reason ? std::strerror(reason) : "the system gave no reason") +
                        "; what it holds may not be what the run left";
    // Only Yes counts as kept; for other outcomes the message is skipped only when its errno is
    // the one a failed save already recorded.
    return now == files::Replaced::Yes;
}

bool WinSystem::keep_save_failure(files::Replaced how) {
    const int reason = errno;
    std::string why;
    switch (how) {
        case files::Replaced::Changed:
            why = "it was changed after it was read";
            // Changed and Gone set hive_lost_, so hive_file_kept answers false from then on
            // without looking at the file.
            hive_lost_ = true;
            break;
        case files::Replaced::Gone:
            why = "it is gone";
            hive_lost_ = true;
            break;
        case files::Replaced::Locked:
            why = "another program holds the lock (flock) on " +
                  std::filesystem::path(hive_file_).parent_path().string();
            break;
        default:
            // Recorded so hive_file_kept does not report the same errno a second time; a
            // successful save clears it.
            save_errno_ = reason;
            why = reason ? std::strerror(reason) : "the system gave no reason";
    }
    save_failure_ =
        "winsys: cannot save " + hive_file_ + ": " + why + "; the registry was not changed";
    return false;
}

bool WinSystem::lookup_account_name(const char* name, Sid* sid, uint32_t* sid_bytes, char* domain,
                                    uint32_t* domain_chars) {
    if (!security_supported()) return (last_error_ = ERROR_CALL_NOT_IMPLEMENTED, false);
    // Builtin accounts come first, so when the configured user has a builtin's name the builtin
    // answers.
    std::vector<Account> accounts = builtin_accounts();
    accounts.push_back(config_.user);
    for (const Account& a : accounts) {
        // A null name becomes "", and accounts with empty names are skipped, so an empty name
        // never matches.
        if (!equal_no_case(a.name, name ? name : "") || a.name.empty()) continue;
        const uint32_t need_sid = a.sid.length();
        const auto need_domain = static_cast<uint32_t>(a.domain.size() + 1);
        // Either buffer being too small fills in both required sizes; the domain size counts the
        // terminating zero, so a 7-letter domain needs 8.
        if (!sid || *sid_bytes < need_sid || !domain || *domain_chars < need_domain) {
            *sid_bytes = need_sid;
            *domain_chars = need_domain;
            return (last_error_ = ERROR_INSUFFICIENT_BUFFER, false);
        }
        *sid = a.sid;
        *sid_bytes = need_sid;
        std::memcpy(domain, a.domain.c_str(), need_domain);
        *domain_chars = need_domain - 1;
        return true;
    }
    return (last_error_ = ERROR_NONE_MAPPED, false);
}

bool WinSystem::open_process_token(uint32_t access, Handle* out) {
    if (!security_supported()) return (last_error_ = ERROR_CALL_NOT_IMPLEMENTED, false);
    *out = next_handle_++;
    tokens_[*out] = access;
    return true;
}

bool WinSystem::lookup_privilege_value(const char* name, uint32_t* luid) {
    if (!security_supported()) return (last_error_ = ERROR_CALL_NOT_IMPLEMENTED, false);
    auto found = privilege_luid(name ? name : "");
    if (!found) return (last_error_ = ERROR_NO_SUCH_PRIVILEGE, false);
    *luid = *found;
    return true;
}

bool WinSystem::adjust_token_privilege(Handle token, uint32_t luid, uint32_t attributes) {
    auto it = tokens_.find(token);
    if (it == tokens_.end()) return (last_error_ = ERROR_INVALID_HANDLE, false);
    if (!(it->second & TOKEN_ADJUST_PRIVILEGES)) return (last_error_ = ERROR_ACCESS_DENIED, false);
    for (auto& p : token_.privileges) {
        if (p.luid != luid) continue;
        p.enabled = attributes & SE_PRIVILEGE_ENABLED;
        last_error_ = ERROR_SUCCESS;
        return true;
    }
    // A privilege the token lacks still returns true, with ERROR_NOT_ALL_ASSIGNED, so callers must
    // read the last error to tell.
    last_error_ = ERROR_NOT_ALL_ASSIGNED;
    return true;
}

bool WinSystem::close_handle(Handle handle) {
    if (tokens_.erase(handle)) return true;
    return (last_error_ = ERROR_INVALID_HANDLE, false);
}

uint32_t WinSystem::get_windows_directory(char* buffer, uint32_t size) {
    const auto n = static_cast<uint32_t>(config_.windir.size());
    // Returns the size needed, terminator included, when buffer is null or short, else the
    // characters copied: for "C:\WINNT" a size of 8 gives 9, and a size of 9 copies 9 bytes and
    // gives 8.
    if (!buffer || n + 1 > size) return n + 1;
    std::memcpy(buffer, config_.windir.c_str(), n + 1);
    return n;
}

bool WinSystem::get_version(OsVersionInfo* out) {
    if (!config_.version) return (last_error_ = ERROR_INVALID_PARAMETER, false);
    *out = {config_.version->major, config_.version->minor, config_.platform};
    return true;
}

bool WinSystem::delete_file(const char* path) {
    // The tree's result is used as the Win32 error code itself; a null path is looked up as "".
    last_error_ = static_cast<uint32_t>(tree_.delete_file(path ? path : ""));
    return last_error_ == ERROR_SUCCESS;
}

uint32_t WinSystem::get_file_attributes(const char* path) {
    last_error_ = static_cast<uint32_t>(tree_.find_status(path ? path : ""));
    return last_error_ == ERROR_SUCCESS ? FILE_ATTRIBUTE_NORMAL : INVALID_FILE_ATTRIBUTES;
}

namespace {
WinSystem* g_installed = nullptr;
}  // namespace

WinSystem& winsys() {
    // Built on first use from a default Config and Hive, not by load, so its hive_file_ stays
    // empty and persist writes nothing.
    static WinSystem empty(Config{}, Hive{});
    return g_installed ? *g_installed : empty;
}

// Not owned: an installed system must outlive every call through winsys(), and install(nullptr)
// returns callers to the empty system.
void install(WinSystem* system) {
    g_installed = system;
}

}  // namespace platform::win
