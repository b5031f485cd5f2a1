// The Escape key: asked of the system on Windows, of an installed query elsewhere.
#include "platform/keyboard.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {

namespace {

std::function<bool()>& InstalledQuery() {
  static std::function<bool()> query;
  return query;
}

bool SystemEscapePressed() {
#ifdef _WIN32
  // The high bit is the key's state now; the low bit (pressed since the last call) is not used.
  // USER32 is imported with delayed loading: it is loaded here at the first question, so a run
  // that never asks never loads it.
  return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
#else
  return false;  // no display, no keyboard
#endif
}

}  // namespace

bool EscapePressed() {
  const std::function<bool()>& query = InstalledQuery();
  return query ? query() : SystemEscapePressed();
}

void SetEscapeQuery(std::function<bool()> query) {
  InstalledQuery() = std::move(query);
}

}  // namespace platform
