// UTF-16 <-> UTF-8 for what the tool prints and draws, and for paths handed to TJGdata.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace host {

// Lone surrogates become U+FFFD; nothing else is changed.
std::string ToUtf8(std::u16string_view text);

// The path as TJGdata takes it. A name that is not valid UTF-8 cannot be handed over and is
// reported as a HostError.
std::u16string PathToU16(const std::filesystem::path& path);

}  // namespace host
