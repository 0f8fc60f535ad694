// What every reader of the programs' text files (settings, templates, worlds, hives,
// winsys.conf) shares before its own format begins.
#pragma once

#include <string_view>

namespace platform::files {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Some editors begin a UTF-8 file with a byte order mark. One at the very start is
// skipped, so that the first line reads as typed; anything after it, a second mark
// included, is the file's own data. Writers never add one.
std::string_view skip_byte_order_mark(std::string_view text);

}  // namespace platform::files
