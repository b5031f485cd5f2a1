// Loads the dialog module when dialog mode first asks for the dialog (see window_module.h).
#include "dialog/window_module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/file_descriptor.h"
#include "platform/keyboard.h"
#include "platform/module_image.h"

namespace dialog {
namespace {

namespace fs = std::filesystem;

using Entry = decltype(&specline_create_dialog_window);

// The folders the module may be in, in the order they are tried. The program's folder comes from
// the system, byte for byte, so an odd folder name still finds its module.
std::vector<fs::path> ModuleFolders(const fs::path& self) {
  // The program's path has no links left in it, so ".." can be taken away by the letter.
  const fs::path folder = self.parent_path();
  const fs::path lib = (folder / ".." / "lib").lexically_normal();
  return {folder, lib / "specline", lib};
}

[[noreturn]] void Fail(const std::string& reason) {
  std::fprintf(stderr, "specline: the preset dialog cannot be shown: %s\n", reason.c_str());
  throw std::runtime_error(reason);
}

// A place another user could have filled is passed over, with one line saying why.
void ReportSkipped(const fs::path& module, const std::string& why, bool& skipped) {
  skipped = true;
  std::fprintf(stderr, "specline: the dialog module %s is not used: %s\n", module.c_str(),
               why.c_str());
}

// Code the program runs as its user must come from root or from the program's own owner, and no
// one else may have been able to change it: the module itself and the folder that holds it are
// owned by one of them and not writable by others (group-writable, as umask 002 leaves a folder,
// is fine). A folder everyone may write never counts, sticky bit or not: anyone could have put a
// file of theirs there, or (where the sticky bit is ignored) swapped the owner's.
std::optional<std::string> Distrust(const struct stat& status, uid_t programOwner,
                                    const char* what) {
  if (status.st_uid != 0 && status.st_uid != programOwner) {
    return std::string(what) + " belongs to another user (uid " + std::to_string(status.st_uid) +
           ")";
  }
  if ((status.st_mode & S_IWOTH) != 0) return std::string(what) + " may be written by anyone";
  return std::nullopt;
}

// The module in `folder`, checked and loaded, or nullptr when the place holds none that may be
// used (`skipped` is set when it held one that may not). The file that is checked is the one
// loaded: it is opened once, without following a link, and the loader is given that open file,
// so it cannot be swapped in between.
void* LoadFrom(const fs::path& folder, uid_t programOwner, bool& skipped) {
  const fs::path candidate = folder / kDialogModuleFile;
  const platform::FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return nullptr;  // no such folder (or none that may be searched)
  const std::string name(kDialogModuleFile);
  // Without waiting: a pipe of the module's name must not hold the dialog up.
  const platform::FileDescriptor file(
      ::openat(dir.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!file.valid()) {
    const int error = errno;
    if (error == ENOENT) return nullptr;
    if (error == ELOOP) {
      ReportSkipped(candidate, "it is a symbolic link", skipped);
      return nullptr;
    }
    Fail("its module " + candidate.string() + " cannot be loaded: " + std::strerror(error));
  }
  struct stat folderStatus {};
  struct stat fileStatus {};
  if (::fstat(dir.get(), &folderStatus) != 0 || ::fstat(file.get(), &fileStatus) != 0) {
    Fail("its module " + candidate.string() + " cannot be examined: " + std::strerror(errno));
  }
  std::optional<std::string> distrust = Distrust(folderStatus, programOwner, "its folder");
  if (!distrust) distrust = Distrust(fileStatus, programOwner, "it");
  if (distrust) {
    ReportSkipped(candidate, *distrust, skipped);
    return nullptr;
  }
  // The first module that may be used is the one meant; a broken one is reported, not skipped.
  if (const std::string problem = platform::ModuleImageProblem(file.get()); !problem.empty()) {
    Fail("its module " + candidate.string() + " cannot be loaded: " + problem);
  }
  const std::string opened = "/proc/self/fd/" + std::to_string(file.get());
  void* module = dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* error = dlerror();
    Fail("its module " + candidate.string() +
         " cannot be loaded: " + (error != nullptr ? error : "unknown error"));
  }
  return module;
}

Entry LoadEntry() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  struct stat program {};
  if (ec || !self.is_absolute() || ::stat("/proc/self/exe", &program) != 0) {
    Fail("the program's own folder is unknown, so its module " + std::string(kDialogModuleFile) +
         " cannot be found");
  }
  const std::vector<fs::path> folders = ModuleFolders(self);
  bool skipped = false;
  for (const fs::path& folder : folders) {
    void* module = LoadFrom(folder, program.st_uid, skipped);
    if (module == nullptr) continue;
    void* entry = dlsym(module, "specline_create_dialog_window");
    if (entry == nullptr) {
      Fail("its module " + (folder / kDialogModuleFile).string() +
           " has no specline_create_dialog_window");
    }
    return reinterpret_cast<Entry>(entry);
  }
  std::string places;
  for (const fs::path& folder : folders) places += (places.empty() ? "" : ", ") + folder.string();
  if (skipped) {
    Fail("none of " + places + " holds a module " + std::string(kDialogModuleFile) +
         " that only root or the program's owner could have put there");
  }
  Fail("its module " + std::string(kDialogModuleFile) + " is in none of " + places);
}

}  // namespace

std::unique_ptr<Window> CreateModuleDialogWindow(WindowEvents& events,
                                                 std::u16string_view caption) {
  // Loaded once and never unloaded: the toolkit keeps handlers of its own until the process ends.
  static const Entry entry = LoadEntry();
  static const DialogModuleHost host{&platform::SetEscapeQuery, &CreateHeadlessWindow};
  return entry(host, events, caption);
}

}  // namespace dialog
