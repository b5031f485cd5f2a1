// Whole files as bytes, with failures turned into one-line messages.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace host {

// A HostError unless the path names a regular file (through symbolic links): a missing file, a
// folder, a device, a pipe or a socket is refused before anything opens it. Every command checks
// its input files here: a pipe would hold the tool up waiting for a writer, and a device such as
// the zero device would be read until memory runs out.
void RequireRegularFile(const std::filesystem::path& path);

// The file's bytes; a HostError when it is missing, not a regular file or cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

// Replaces the file with the bytes; a HostError when that fails.
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace host
