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
//
//   dialog_query.exe CAPTION --rects      the places of the controls instead:
//   client W H             the client area's size
//   rect NAME L T R B      a control's rectangle in the client area (RadioButtonI, ComboBoxI,
//                          EditN, Label1, LabelU, LabelM, Preview, OK, Cancel)
//   dialog_query.exe CAPTION --dpi DPI    first sends the dialog WM_DPICHANGED for DPI (as when
//                          the window moves to a screen of that resolution), then as --rects
//   ... --at X Y           with more than one dialog on the screen: the one whose window holds
//                          the screen point X, Y
// Exit code 0; 2 when no window has that caption (there).
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/description.h"
#include "dialog/window_win32.h"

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

struct Control {
  HWND hwnd;
  std::string name;  // "RadioButton3", "ComboBox3", "Edit5", "Label1", "Preview", "OK", "Cancel"
  std::string kind;  // "radio", "combo", "edit", "label", "preview", "button"
  int number;
};

// The names are ASCII.
std::string Narrow(std::u16string_view name) {
  return std::string(name.begin(), name.end());
}

// The control's name, from the identifier the dialog gives it.
std::optional<Control> Identify(HWND child) {
  const int id = GetDlgCtrlID(child);
  if (id > dialog::kRadioId && id <= dialog::kRadioId + dialog::kRowCount) {
    const int row = id - dialog::kRadioId;
    return Control{child, Narrow(dialog::RadioButtonName(row)), "radio", row};
  }
  if (id > dialog::kComboId && id <= dialog::kComboId + dialog::kRowCount) {
    const int row = id - dialog::kComboId;
    return Control{child, Narrow(dialog::ComboBoxName(row)), "combo", row};
  }
  if (id > dialog::kEditId && id <= dialog::kEditId + dialog::kEditCount) {
    const int number = id - dialog::kEditId;
    return Control{child, Narrow(dialog::EditName(number)), "edit", number};
  }
  switch (id) {
    case dialog::kLabel1Id:
      return Control{child, Narrow(dialog::kLabel1Name), "label", 0};
    case dialog::kLabelUId:
      return Control{child, Narrow(dialog::kLabelUName), "label", 0};
    case dialog::kLabelMId:
      return Control{child, Narrow(dialog::kLabelMName), "label", 0};
    case dialog::kPreviewId:
      return Control{child, Narrow(dialog::kPreviewName), "preview", 0};
    case IDOK:
      return Control{child, "OK", "button", 0};
    case IDCANCEL:
      return Control{child, "Cancel", "button", 0};
    default:
      return std::nullopt;
  }
}

void Print(const std::string& line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
}

// The place of a child in the dialog's client area.
RECT ClientRect(HWND dialog, HWND child) {
  RECT rect;
  GetWindowRect(child, &rect);
  MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Tells the dialog that it now stands on a screen of `dpi`, as the system does when the window
// moves to another screen, with the frame the system would suggest: the same top left corner,
// the client area scaled from its size at 96 DPI. The suggested rectangle is handed over by
// address, so it is put into the dialog's process, and at the same address into this one in case
// the message is copied across on the way.
bool SendDpiChanged(HWND dialog, int dpi) {
  RECT frame;
  GetWindowRect(dialog, &frame);
  RECT wanted{0, 0, MulDiv(dialog::kClientWidth, dpi, 96),
              MulDiv(dialog::kClientHeight, dpi, 96)};
  AdjustWindowRectEx(&wanted, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
  const RECT suggested{frame.left, frame.top, frame.left + wanted.right - wanted.left,
                       frame.top + wanted.bottom - wanted.top};

  DWORD processId = 0;
  GetWindowThreadProcessId(dialog, &processId);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
  if (process == nullptr) return false;
  void* remote =
      VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  bool sent = false;
  if (remote != nullptr &&
      WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr)) {
    void* local = VirtualAlloc(remote, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (local == remote) *static_cast<RECT*>(local) = suggested;
    sent = Send(dialog, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote)) == 0;
    if (local != nullptr) VirtualFree(local, 0, MEM_RELEASE);
  }
  if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return sent;
}

// The top-level window with the caption whose frame holds the point.
struct Search {
  const wchar_t* caption;
  POINT point;
  HWND found = nullptr;
};

BOOL CALLBACK TakeIfThere(HWND window, LPARAM lParam) {
  auto& search = *reinterpret_cast<Search*>(lParam);
  wchar_t caption[256] = {};
  RECT frame;
  if (IsWindowVisible(window) && GetWindowTextW(window, caption, 256) > 0 &&
      lstrcmpW(caption, search.caption) == 0 && GetWindowRect(window, &frame) &&
      PtInRect(&frame, search.point)) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

HWND DialogAt(const wchar_t* caption, POINT point) {
  Search search{caption, point};
  EnumWindows(TakeIfThere, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  bool rects = false, dpiChange = false, usage = argc < 2;
  int dpi = 0;
  std::optional<POINT> at;
  for (int i = 2; i < argc && !usage; ++i) {
    if (lstrcmpW(argv[i], L"--rects") == 0) {
      rects = true;
    } else if (lstrcmpW(argv[i], L"--dpi") == 0 && i + 1 < argc) {
      dpiChange = true;
      dpi = _wtoi(argv[++i]);
    } else if (lstrcmpW(argv[i], L"--at") == 0 && i + 2 < argc) {
      at = POINT{_wtoi(argv[i + 1]), _wtoi(argv[i + 2])};
      i += 2;
    } else {
      usage = true;
    }
  }
  if (usage || (rects && dpiChange)) {
    std::fputs("usage: dialog_query.exe CAPTION [--rects | --dpi DPI] [--at X Y]\n", stderr);
    return 1;
  }
  HWND dialog = at ? DialogAt(argv[1], *at) : FindWindowW(nullptr, argv[1]);
  if (dialog == nullptr) return 2;
  if (dpiChange) {
    if (dpi <= 0 || !SendDpiChanged(dialog, dpi)) {
      std::fputs("dialog_query.exe: WM_DPICHANGED could not be sent\n", stderr);
      return 1;
    }
  }

  std::vector<Control> controls;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (auto control = Identify(child)) controls.push_back(*control);
  }
  if (rects || dpiChange) {
    RECT client;
    GetClientRect(dialog, &client);
    Print("client " + std::to_string(client.right) + " " + std::to_string(client.bottom));
    for (const Control& control : controls) {
      const RECT rect = ClientRect(dialog, control.hwnd);
      Print("rect " + control.name + " " + std::to_string(rect.left) + " " +
            std::to_string(rect.top) + " " + std::to_string(rect.right) + " " +
            std::to_string(rect.bottom));
    }
    return 0;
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
