/*
 * Parses a machine configuration text into a Config. The first line must be the header exactly;
 * after it, each line is name=value, and empty lines and lines starting with ';' are skipped.
 * version, platform, windir and user may each appear once, while group and privilege may repeat.
 * platform, windir and user are required. The first problem stops parsing and is reported with its
 * line number, or with 0 for a problem with the whole file; *out changes only on success.
 */
#include "config.h"

#include <algorithm>

#include "files/text_file.h"
#include "security.h"
#include "text_fields.h"
#include "win_paths.h"

namespace platform::win {
namespace {

// Fills *error and returns false, so each check can end parsing with a single return.
bool fail(TextError* error, int line, std::string message) {
    *error = {line, std::move(message)};
    return false;
}

// Both parts must be 1 to 3 decimal digits with a value of at most 255. "5.0" gives 5 and 0; "5",
// "5.0.1" (whose minor part "0.1" holds a dot) and "256.0" fail.
bool parse_version(std::string_view s, OsVersion* v) {
    uint64_t major = 0, minor = 0;
    size_t dot = s.find('.');
    if (dot == std::string_view::npos) return false;
    auto decimal = [](std::string_view d, uint64_t* out) {
        if (d.empty() || d.size() > 3) return false;
        *out = 0;
        for (char c : d) {
            if (c < '0' || c > '9') return false;
            *out = *out * 10 + static_cast<uint64_t>(c - '0');
        }
        return *out <= 255;
    };
    if (!decimal(s.substr(0, dot), &major) || !decimal(s.substr(dot + 1), &minor)) return false;
    *v = {static_cast<uint32_t>(major), static_cast<uint32_t>(minor)};
    return true;
}

// Whether a name of `path` is too long for Windows, separators being "\\" and "/".
bool has_long_name(std::string_view path) {
    // Checks every part between separators, including the empty parts that doubled or trailing
    // separators make.
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find_first_of("\\/", start), path.size());
        if (characters(path.substr(start, end - start)) > kMaxNameLength) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool parse_config(std::string_view text, Config* out, TextError* error) {
    Config c;
    bool header = false, platform = false, windir = false, user = false;
    int number = 0;
    for (std::string_view line : split_lines(platform::files::skip_byte_order_mark(text))) {
        ++number;
        if (!header) {
            if (line != kConfigHeader) {
                *error = header_fault(number, line, kConfigHeader, "configuration file");
                return false;
            }
            header = true;
            continue;
        }
        if (line.empty() || line[0] == ';') continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) return fail(error, number, "line without '='");
        std::string_view name = line.substr(0, eq), value = line.substr(eq + 1);
        if (name == "version") {
            OsVersion v;
            if (c.version || !parse_version(value, &v))
                return fail(error, number, "version wants major.minor, once");
            c.version = v;
        } else if (name == "platform") {
            if (platform || (value != "nt" && value != "9x"))
                return fail(error, number, "platform wants nt or 9x, once");
            platform = true;
            c.platform = value == "nt" ? VER_PLATFORM_WIN32_NT : VER_PLATFORM_WIN32_WINDOWS;
        } else if (name == "windir") {
            // The length in characters must stay below MAX_PATH. A repeated windir skips the first
            // two checks, so it gets the "once" message.
            if (const size_t length = characters(value); !windir && length >= MAX_PATH)
                return fail(error, number,
                            "windir is too long (" + std::to_string(length) +
                                " characters; at most " + std::to_string(MAX_PATH - 1) + ")");
            if (!windir && !full_path_name(value) && has_long_name(value))
                return fail(error, number,
                            "windir has a name longer than " + std::to_string(kMaxNameLength) +
                                " characters");
            if (windir || !full_path_name(value))
                return fail(error, number, "windir wants a drive-absolute path, once");
            windir = true;
            c.windir = std::string(value);
        } else if (name == "user") {
            // a is the first comma and b the last, so "n,d,S" splits into name n, domain d and SID
            // S, and any commas in between stay in the domain. With fewer than two commas a equals
            // b and the line fails, as it does for an empty name.
            size_t a = value.find(','), b = value.rfind(',');
            auto sid = a == b ? std::nullopt : Sid::parse(value.substr(b + 1));
            if (user || !sid || a == 0)
                return fail(error, number, "user wants name,domain,SID, once");
            user = true;
            c.user = {std::string(value.substr(0, a)), std::string(value.substr(a + 1, b - a - 1)),
                      *sid};
        } else if (name == "group") {
            auto sid = Sid::parse(value);
            if (!sid) return fail(error, number, "group wants a SID");
            c.groups.push_back(*sid);
        } else if (name == "privilege") {
            auto luid = privilege_luid(value);
            if (!luid) return fail(error, number, "unknown privilege");
            c.privileges.push_back(*luid);
        } else {
            return fail(error, number, "unknown setting");
        }
    }
    if (!header) return fail(error, 0, "empty file");
    if (!platform || !windir || !user)
        return fail(error, 0, "platform, windir and user are required");
    *out = std::move(c);
    return true;
}

}  // namespace platform::win
