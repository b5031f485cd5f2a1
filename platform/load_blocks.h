// Files are decoded in blocks of this many bytes (after the byte-order mark); a character or a
// CR LF that straddles two blocks is joined again.
#pragma once

#include <cstddef>

namespace platform::detail {

inline constexpr std::size_t kLoadBlockBytes = 256 * 1024;

}  // namespace platform::detail
