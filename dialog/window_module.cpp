// Loads the dialog module when dialog mode first asks for the dialog (see window_module.h).
#include "dialog/window_module.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/keyboard.h"

namespace dialog {
namespace {

namespace fs = std::filesystem;

using Entry = decltype(&specline_create_dialog_window);

// The places the module may be, in the order they are tried. The program's folder comes from the
// system, byte for byte, so an odd folder name still finds its module.
std::vector<fs::path> ModuleCandidates() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec || !self.is_absolute()) return {};
  // The program's path has no links left in it, so ".." can be taken away by the letter.
  const fs::path folder = self.parent_path();
  const fs::path lib = (folder / ".." / "lib").lexically_normal();
  return {folder / kDialogModuleFile, lib / "specline" / kDialogModuleFile,
          lib / kDialogModuleFile};
}

[[noreturn]] void Fail(const std::string& reason) {
  std::fprintf(stderr, "specline: the preset dialog cannot be shown: %s\n", reason.c_str());
  throw std::runtime_error(reason);
}

Entry LoadEntry() {
  const std::vector<fs::path> candidates = ModuleCandidates();
  if (candidates.empty()) {
    Fail("the program's own folder is unknown, so its module " + std::string(kDialogModuleFile) +
         " cannot be found");
  }
  for (const fs::path& candidate : candidates) {
    std::error_code ec;
    if (!fs::exists(candidate, ec)) continue;
    // The first module found is the one meant; a broken one is reported, not skipped.
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* error = dlerror();
      Fail("its module " + candidate.string() +
           " cannot be loaded: " + (error != nullptr ? error : "unknown error"));
    }
    void* entry = dlsym(module, "specline_create_dialog_window");
    if (entry == nullptr) {
      Fail("its module " + candidate.string() + " has no specline_create_dialog_window");
    }
    return reinterpret_cast<Entry>(entry);
  }
  std::string places;
  for (const fs::path& candidate : candidates) {
    places += (places.empty() ? "" : ", ") + candidate.parent_path().string();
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
