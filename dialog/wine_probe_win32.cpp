/*
 * Detects Wine by whether ntdll exports wine_get_version, and treats Wine with neither DISPLAY nor
 * WAYLAND_DISPLAY set as having no display.
 */
#include "dialog/wine_probe_win32.h"

#include <windows.h>

namespace dialog::detail {

bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string EnvironmentText(const char* name) {
  char value[256];
  const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  // GetEnvironmentVariableA returns 0 when unset, or the needed size (256 or more) when the value
  // doesn't fit; both give an empty string.
  return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

bool RunningUnderWineWithoutDisplay() {
  return RunningUnderWine() && EnvironmentText("DISPLAY").empty() &&
         EnvironmentText("WAYLAND_DISPLAY").empty();
}

}  // namespace dialog::detail
