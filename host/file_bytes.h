// Whole files as bytes, with failures turned into one-line messages.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace host {

// The file's bytes; a HostError when it is missing, not a regular file or cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

// Replaces the file with the bytes; a HostError when that fails.
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace host
