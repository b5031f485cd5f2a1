// For programs built without a real dialog: dialog mode gets the window without a display, which
// shows nothing and closes at once (the settings file is still written by the close handler).
#include "window.h"

namespace platform {

std::unique_ptr<Window> CreateDialogWindow(WindowEvents& events, std::u16string_view /*caption*/) {
  return CreateHeadlessWindow(events);
}

}  // namespace platform
