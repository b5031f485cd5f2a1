/*
 * Formats paths in single quotes for the tool's error messages.
 */
#include "host/host_error.h"

namespace host {

std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

}  // namespace host
