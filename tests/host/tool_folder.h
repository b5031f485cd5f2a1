// A scratch folder for a test that runs specline-host with stand-in programs: the tool's TMPDIR
// (tmp/), a bin/ for shell scripts that play a program or Wine, and the test's own files beside
// them. Everything goes with the object.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "host/scratch_folder.h"
#include "tests/common/test_files.h"

namespace host_test {

class ToolFolder {
 public:
  explicit ToolFolder(const std::string& prefix) : scratch_(prefix) {
    std::filesystem::create_directories(Tmp());
    std::filesystem::create_directories(Bin());
  }

  const std::filesystem::path& Path() const { return scratch_.path(); }
  std::filesystem::path Tmp() const { return scratch_.path() / "tmp"; }  // the tool's TMPDIR
  std::filesystem::path Bin() const { return scratch_.path() / "bin"; }
  std::filesystem::path File(const std::string& name) const { return scratch_.path() / name; }

  // An executable shell script in bin/ with the given body.
  std::filesystem::path Script(const std::string& name, const std::string& body) const {
    const std::filesystem::path path = Bin() / name;
    specline_test::WriteBytes(path, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path;
  }

 private:
  host::ScratchFolder scratch_;
};

}  // namespace host_test
