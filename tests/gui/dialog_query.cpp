// Reads the Windows preset dialog of another process, for the real-window tests: which control
// has the keyboard focus, and what every control holds. The window is found by its caption.
//
//   dialog_query.exe CAPTION
//
// Prints UTF-8 lines, controls named as the program names them:
//   focus NAME             the control with the keyboard focus: "none" when the dialog's thread
//                          has none, "dialog" for the window itself, "other" for any other window
//   radio I 0|1            RadioButtonI checked
//   combo I INDEX 0|1      ComboBoxI: the selected item (-1 for none), and whether its list is open
//   item I K CAPTION       ComboBoxI: item K of its list
//   edit N TEXT            EditN
// Exit code 0; 2 when no window has that caption.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog_layout.h"

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

// A message to a window of the dialog's process; gives up on a process that hangs.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(hwnd, message, wParam, lParam, SMTO_ABORTIFHUNG, 10000, &result)) {
    return -1;
  }
  return static_cast<LRESULT>(result);
}

std::wstring EditText(HWND edit) {
  const LRESULT length = Send(edit, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT copied = Send(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

std::wstring ItemText(HWND combo, int index) {
  const LRESULT length = Send(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT copied =
      Send(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

// The row (1..12) whose controls start at this top edge.
std::optional<int> RowAt(int top) {
  for (int row = 1; row <= 12; ++row) {
    if (platform::RowTop(row) == top) return row;
  }
  return std::nullopt;
}

struct Control {
  HWND hwnd;
  std::string name;  // "RadioButton3", "ComboBox3", "Edit5", "OK", "Cancel"
  std::string kind;  // "radio", "combo", "edit", "button"
  int number;
};

// The control's name, worked out from its class and its place in the layout.
std::optional<Control> Identify(HWND dialog, HWND child) {
  wchar_t className[32] = {};
  GetClassNameW(child, className, 32);
  RECT rect;
  GetWindowRect(child, &rect);
  MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rect), 2);
  const std::optional<int> row = RowAt(rect.top);
  if (lstrcmpiW(className, L"Button") == 0) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    if ((style & BS_TYPEMASK) == BS_AUTORADIOBUTTON && row && rect.left == platform::kRadioLeft) {
      return Control{child, "RadioButton" + std::to_string(*row), "radio", *row};
    }
    const int id = GetDlgCtrlID(child);
    if (id == IDOK) return Control{child, "OK", "button", 0};
    if (id == IDCANCEL) return Control{child, "Cancel", "button", 0};
  } else if (lstrcmpiW(className, L"ComboBox") == 0 && row && rect.left == platform::kComboLeft) {
    return Control{child, "ComboBox" + std::to_string(*row), "combo", *row};
  } else if (lstrcmpiW(className, L"Edit") == 0 && row) {
    const int column = rect.left == platform::kPitchLeft   ? 1
                       : rect.left == platform::kWidthLeft ? 2
                                                           : 0;
    if (column != 0) {
      const int number = 2 * *row - 2 + column;
      return Control{child, "Edit" + std::to_string(number), "edit", number};
    }
  }
  return std::nullopt;
}

void Print(const std::string& line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: dialog_query.exe CAPTION\n", stderr);
    return 1;
  }
  HWND dialog = FindWindowW(nullptr, argv[1]);
  if (dialog == nullptr) return 2;

  std::vector<Control> controls;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (auto control = Identify(dialog, child)) controls.push_back(*control);
  }

  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  std::string focus = "none";
  if (GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &thread) &&
      thread.hwndFocus != nullptr) {
    focus = thread.hwndFocus == dialog ? "dialog" : "other";
    for (const Control& control : controls) {
      if (control.hwnd == thread.hwndFocus) focus = control.name;
    }
  }
  Print("focus " + focus);

  for (const Control& control : controls) {
    const std::string number = std::to_string(control.number);
    if (control.kind == "radio") {
      Print("radio " + number + " " +
            (Send(control.hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED ? "1" : "0"));
    } else if (control.kind == "combo") {
      const LRESULT selected = Send(control.hwnd, CB_GETCURSEL, 0, 0);
      const bool open = Send(control.hwnd, CB_GETDROPPEDSTATE, 0, 0) > 0;
      Print("combo " + number + " " + std::to_string(selected == CB_ERR ? -1 : selected) + " " +
            (open ? "1" : "0"));
      const LRESULT count = Send(control.hwnd, CB_GETCOUNT, 0, 0);
      for (int k = 0; k < count; ++k) {
        Print("item " + number + " " + std::to_string(k) + " " + Utf8(ItemText(control.hwnd, k)));
      }
    } else if (control.kind == "edit") {
      Print("edit " + number + " " + Utf8(EditText(control.hwnd)));
    }
  }
  return 0;
}
