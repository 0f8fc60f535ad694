/*
 * Strips one leading UTF-8 byte order mark from a view, without copying the text.
 */
#include "text_file.h"

namespace platform::files {

std::string_view skip_byte_order_mark(std::string_view text) {
    if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
    return text;
}

}  // namespace platform::files
