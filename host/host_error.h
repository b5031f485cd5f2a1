// The one kind of failure the tool reports: a message of one line, shown on standard error
// before the tool ends with a non-zero exit code.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace host {

class HostError : public std::runtime_error {
 public:
  explicit HostError(const std::string& message) : std::runtime_error(message) {}
};

// "'path'" as shown in messages (UTF-8 as the file system gave it).
std::string Quoted(const std::filesystem::path& path);

}  // namespace host
