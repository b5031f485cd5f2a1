// Paths between our UTF-16 text and the system's own names.
//
// Windows names files in UTF-16 already. Linux names them in bytes, usually UTF-8 but not always:
// a folder made on an old system may be called "caf\xE9". Such a name still has to reach the
// program as text and go back to the system unchanged, or the program would look for its files in
// the wrong place. So each byte that is not part of valid UTF-8 becomes one lone surrogate
// U+DC80..U+DCFF on the way in and the same byte again on the way out, as Python's
// "surrogateescape" does. Valid UTF-8 never yields such a surrogate, so every name the system
// gives comes back byte for byte.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The system's form of a path; nothing when the text cannot name a file: an embedded NUL (which
// would silently cut the name short) or, on Linux, a lone surrogate outside U+DC80..U+DCFF.
std::optional<std::filesystem::path> NativePath(std::u16string_view path);

// The text of a name the system gave; never fails.
std::u16string PathText(const std::filesystem::path& path);
