// Program entry: one TForm1 runs one request of the host. The exit code is always 0; the host
// reads the result from JWC_TEMP.TXT, not from the exit code.
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "platform/program_path.h"

#if SPECLINE_DIALOG && defined(_WIN32)
#include "dialog/window_win32.h"
#elif SPECLINE_DIALOG
#include "dialog/window_module.h"
#endif

namespace {
// The real dialog of dialog mode. Batch runs never call it, so on Linux they never load the
// toolkit's module, and on Windows never the system DLLs of windows.
TDialogWindowFactory DialogWindowMaker() {
#if SPECLINE_DIALOG && defined(_WIN32)
  return dialog::CreateWin32DialogWindow;
#elif SPECLINE_DIALOG
  return dialog::CreateModuleDialogWindow;
#else
  return nullptr;  // built without a dialog: dialog mode shows nothing and closes at once
#endif
}
}  // namespace

#ifdef _WIN32
#include <cwchar>

// wmain: the arguments arrive as UTF-16, whatever the code page.
int wmain(int argc, wchar_t** argv) {
  try {
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i) {
      args.emplace_back(reinterpret_cast<const char16_t*>(argv[i]), std::wcslen(argv[i]));
    }
    TForm1 Form1(ProgramFullPath(), std::move(args), DialogWindowMaker());
    Form1.Run();
  } catch (...) {
    // Nothing is reported to the host; whatever was written stands.
  }
  return 0;
}
#else
#include <filesystem>

namespace {
// Arguments are UTF-8 text; bytes that are not become U+FFFD (they can never read "1" or "2").
std::u16string ArgumentText(const char* arg) {
  try {
    return std::filesystem::path(arg).u16string();
  } catch (...) {
    std::u16string text;
    for (const char* p = arg; *p != '\0'; ++p) {
      const auto byte = static_cast<unsigned char>(*p);
      text.push_back(byte < 0x80 ? static_cast<char16_t>(byte) : u'\uFFFD');
    }
    return text;
  }
}
}  // namespace

int main(int argc, char** argv) {
  try {
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i) args.push_back(ArgumentText(argv[i]));
    TForm1 Form1(ProgramFullPath(), std::move(args), DialogWindowMaker());
    Form1.Run();
  } catch (...) {
    // Nothing is reported to the host; whatever was written stands.
  }
  return 0;
}
#endif
