// The preset dialog on Linux, kept in a module of its own (specline-dialog.so) that the program
// loads only when dialog mode shows the dialog. A batch run then maps none of the window
// toolkit's libraries (X11, fonts, images), whose loading would cost it more than its own work.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "dialog/window.h"

namespace dialog {

// The module's file name; it is looked for beside the program (the build tree), then in the
// install tree's library folders: ../lib/specline/ and ../lib/ from the program's folder. A place
// whose module another user could have put or changed (a module or folder owned by someone other
// than root or the program's owner, or writable by everyone; a symbolic link) is passed over with
// one line on standard error.
inline constexpr std::string_view kDialogModuleFile = "specline-dialog.so";

// The real preset dialog, from the module, loaded on first use and kept to the end of the process.
// When the module cannot be loaded (none found, or the first one that may be used is broken or
// cut short), says so on standard error and throws: dialog mode then ends without touching any
// file, rather than pass off a dialog that never appeared as one closed.
std::unique_ptr<Window> CreateModuleDialogWindow(WindowEvents& events, std::u16string_view caption);

// What the program lends the module: its own Escape query to install while the dialog is open,
// and its window without a display for when no X display can be opened.
struct DialogModuleHost {
  void (*setEscapeQuery)(std::function<bool()> query);
  std::unique_ptr<Window> (*createHeadlessWindow)(WindowEvents& events);
};

}  // namespace dialog

// The module's one exported function, found by this name.
extern "C" std::unique_ptr<dialog::Window> specline_create_dialog_window(
    const dialog::DialogModuleHost& host, dialog::WindowEvents& events,
    std::u16string_view caption);
