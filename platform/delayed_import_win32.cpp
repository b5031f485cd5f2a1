// Binding a delayed import of the 32-bit x86 build on its first call (the stubs that call this
// are written by cmake/DelayLoadImports.cmake from cmake/delayload/<dll>.def).
//
// The DLL is looked for in the system folder only, never in the program's folder or the current
// one, where a stray user32.dll would otherwise be loaded in its place.
#include <windows.h>

// dll: the DLL's file name; slot: the stub's pointer to the function, which from now on calls it
// directly; name: the function's exported name. A DLL or function that cannot be found ends the
// program with a message naming it: there is no way to go on without it.
extern "C" void* specline_bind_delayed_import(const char* dll, void** slot, const char* name) {
  HMODULE module = LoadLibraryExA(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) {
    // a Windows without the search flags (before 8, without its update): the full path instead
    char path[MAX_PATH];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length > 0 && length + 1 + lstrlenA(dll) < MAX_PATH) {
      lstrcatA(path, "\\");
      lstrcatA(path, dll);
      module = LoadLibraryA(path);
    }
  }
  FARPROC function = module != nullptr ? GetProcAddress(module, name) : nullptr;
  if (function == nullptr) {
    // (kernel32 only here: a function of user32 would load what this binds)
    char message[256] = "specline: missing in ";
    if (lstrlenA(message) + lstrlenA(dll) + 2 + lstrlenA(name) < 256) {
      lstrcatA(message, dll);
      lstrcatA(message, ": ");
      lstrcatA(message, name);
    }
    FatalAppExitA(0, message);
  }
  void* address = reinterpret_cast<void*>(function);
  *slot = address;
  return address;
}
