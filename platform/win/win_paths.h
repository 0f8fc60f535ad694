// Windows paths taken apart lexically, as the system does before it looks at a disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::win {

// The most characters (as text_fields' characters() counts them) of one name in a path.
inline constexpr size_t kMaxNameLength = 255;

// The parts of a drive-absolute path: the drive ("C:", letter upper-cased) and then each
// name. "/" counts as "\", repeated separators fold, "." is dropped and ".." takes the
// name before it back (never above the drive root); a name's trailing dots and spaces are
// dropped, as Windows drops them. Nothing for relative, UNC and device paths, for names
// with characters Windows refuses, and for names of only dots and spaces (other than "."
// and "..").
std::optional<std::vector<std::string>> path_components(std::string_view path);

// The same joined again: "C:\WINNT\inf\oem3.inf"; the drive root is "C:\".
std::optional<std::string> full_path_name(std::string_view path);

// The names of `path` below `folder` (case ignored), or nothing when `path` does not lie
// strictly below it.
std::optional<std::vector<std::string>> names_below(std::string_view folder, std::string_view path);

}  // namespace platform::win
