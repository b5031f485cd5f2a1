/*
 * Makes a new private folder by running mkdtemp on "<temp>/<prefix>XXXXXX", and removes it with
 * its contents on destruction.
 */
#include "host/scratch_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "host/host_error.h"

namespace host {
namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) throw HostError("no temporary folder: " + ec.message());
  std::string pattern = (base / (prefix + "XXXXXX")).string();
  // mkdtemp rewrites the six X's in place, so it needs a writable, null-terminated copy of the
  // pattern.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    throw HostError("cannot make a scratch folder in " + Quoted(base) + ": " +
                    std::strerror(errno));
  }
  path_ = fs::path(buffer.data());
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  // Uses the error_code overload so the destructor never throws; any failure to remove the folder
  // is ignored.
  fs::remove_all(path_, ec);
}

}  // namespace host
