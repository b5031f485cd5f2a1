// The preset dialog as a real window on Windows, made with plain Win32 controls.
//
// Only dialog mode comes here; batch runs never create a window. The controls sit directly on the
// main window at their panels' offsets (the two panels are only a layout), so that the dialog
// manager (IsDialogMessage) gives the keyboard order, Enter for OK, Escape for Cancel and the
// Alt mnemonics of the buttons.
#include <windows.h>
// after windows.h, which it needs
#include <imm.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_font_win32.h"
#include "platform/dialog_layout.h"
#include "platform/window.h"
#include "platform/window_win32.h"

namespace platform {
namespace {

constexpr wchar_t kWindowClass[] = L"SpeclineForm1";
constexpr int kIconResource = 1;      // the program's icon in its resources
constexpr int kMessageLabelId = 100;  // LabelM, the one label with its text centred

std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

std::u16string WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return std::u16string(text.begin(), text.end());
}

class Win32RadioButton final : public RadioButton {
 public:
  Win32RadioButton(HWND hwnd, std::vector<HWND>& panel) : hwnd_(hwnd), panel_(panel) {}
  bool Checked() const override { return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void SetChecked(bool checked) override {
    if (checked) {
      for (HWND other : panel_) SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }

 private:
  HWND hwnd_;
  std::vector<HWND>& panel_;  // every radio button of the panel
};

class Win32ComboBox final : public ComboBox {
 public:
  explicit Win32ComboBox(HWND hwnd) : hwnd_(hwnd) {}
  void ClearItems() override { SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0); }
  void AddItem(std::u16string_view caption) override {
    const std::wstring text = Wide(caption);
    SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  int32_t ItemCount() const override {
    return static_cast<int32_t>(SendMessageW(hwnd_, CB_GETCOUNT, 0, 0));
  }
  int32_t ItemIndex() const override {
    const LRESULT index = SendMessageW(hwnd_, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int32_t>(index);
  }
  void SetItemIndex(int32_t index) override {
    // CB_SETCURSEL with an index out of range clears the selection, as wanted here.
    const bool inRange = index >= 0 && index < ItemCount();
    SendMessageW(hwnd_, CB_SETCURSEL,
                 inRange ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1), 0);
  }

 private:
  HWND hwnd_;
};

// A program-set text is not held to EM_LIMITTEXT, which only limits typing.
class Win32Edit final : public Edit {
 public:
  explicit Win32Edit(HWND hwnd) : hwnd_(hwnd) {}
  std::u16string Text() const override { return WindowText(hwnd_); }
  void SetText(std::u16string_view text) override { SetWindowTextW(hwnd_, Wide(text).c_str()); }

 private:
  HWND hwnd_;
};

class Win32Label final : public Label {
 public:
  explicit Win32Label(HWND hwnd) : hwnd_(hwnd) {}
  std::u16string Text() const override { return WindowText(hwnd_); }
  void SetText(std::u16string_view text) override { SetWindowTextW(hwnd_, Wide(text).c_str()); }

 private:
  HWND hwnd_;
};

class Win32Window final : public Window {
 public:
  Win32Window(WindowEvents& events, std::u16string_view caption) : events_(events) {
    instance_ = GetModuleHandleW(nullptr);
    background_ = CreateSolidBrush(RGB(kDialogRed, kDialogGreen, kDialogBlue));
    font_ = CreateDialogFont(kDialogFontWin32, kDialogFontPixels);
    RegisterClassOnce();

    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, WS_EX_CONTROLPARENT);
    hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, Wide(caption).c_str(), style,
                            CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                            frame.bottom - frame.top, nullptr, nullptr, instance_, this);
    if (hwnd_ != nullptr) CreateControls();
  }

  ~Win32Window() override {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    DeleteObject(font_);
    DeleteObject(background_);
  }

  bool Created() const { return hwnd_ != nullptr; }

  int32_t Left() const override { return NormalPosition().left; }
  int32_t Top() const override { return NormalPosition().top; }
  void MoveTo(int32_t left, int32_t top) override {
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  bool Minimized() const override { return minimized_; }
  void SetMinimized(bool minimized) override {
    minimized_ = minimized;
    if (IsWindowVisible(hwnd_)) ShowWindow(hwnd_, minimized ? SW_MINIMIZE : SW_RESTORE);
  }

  void Run() override {
    if (shown_) return;
    shown_ = true;
    events_.OnShow();
    if (closed_) return;
    ShowWindow(hwnd_, minimized_ ? SW_SHOWMINIMIZED : SW_SHOW);
    UpdateWindow(hwnd_);
    if (!radios_.empty()) SetFocus(FirstFocus());
    MSG message;
    while (!closed_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (IsDialogMessageW(hwnd_, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  void Close() override {
    if (closed_) return;
    closed_ = true;
    events_.OnClose();
    ShowWindow(hwnd_, SW_HIDE);
  }

  RadioButton* FindRadioButton(std::u16string_view name) override {
    int32_t i = ControlNumber(name, u"RadioButton", 12);
    return i > 0 ? &radios_[static_cast<size_t>(i - 1)] : nullptr;
  }
  ComboBox* FindComboBox(std::u16string_view name) override {
    int32_t i = ControlNumber(name, u"ComboBox", 12);
    return i > 0 ? &combos_[static_cast<size_t>(i - 1)] : nullptr;
  }
  Edit* FindEdit(std::u16string_view name) override {
    int32_t i = ControlNumber(name, u"Edit", 24);
    return i > 0 ? &edits_[static_cast<size_t>(i - 1)] : nullptr;
  }
  Label* FindLabel(std::u16string_view name) override {
    if (name == u"Label1") return label1_.get();
    if (name == u"LabelU") return labelU_.get();
    if (name == u"LabelM") return labelM_.get();
    return nullptr;
  }

 private:
  void RegisterClassOnce() {
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(instance_, kWindowClass, &windowClass)) return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &Win32Window::WindowProc;
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hInstance = instance_;
    windowClass.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(kIconResource));
    windowClass.hIconSm = windowClass.hIcon;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = nullptr;  // painted with the dialog's green in WM_ERASEBKGND
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);
  }

  HWND Child(const wchar_t* windowClass, std::u16string_view text, DWORD style, int left, int top,
             int width, int height, int id = 0, DWORD exStyle = 0) {
    HWND child = CreateWindowExW(
        exStyle, windowClass, Wide(text).c_str(), WS_CHILD | WS_VISIBLE | style, left, top, width,
        height, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return child;
  }

  // Creation order is the keyboard order: row by row radio button, list, pitch, width; then OK
  // and Cancel.
  void CreateControls() {
    // The labels draw themselves (WM_DRAWITEM): on one line, and with the text's foot on the
    // label's foot, so that a face taller than Tahoma is not cut off at the bottom.
    label1_ =
        std::make_unique<Win32Label>(Child(L"STATIC", u"ピッチ　 　幅　", SS_OWNERDRAW, kLabel1Left,
                                           0, kLabelULeft - kLabel1Left, kLabelHeight));
    labelU_ = std::make_unique<Win32Label>(Child(L"STATIC", u"", SS_OWNERDRAW, kLabelULeft, 0,
                                                 kClientWidth - kLabelULeft, kLabelHeight));
    radioHandles_.reserve(12);
    radios_.reserve(12);
    combos_.reserve(12);
    edits_.reserve(24);
    for (int row = 1; row <= 12; ++row) {
      const int top = RowTop(row);
      HWND radio =
          Child(L"BUTTON", u"\u3000", BS_AUTORADIOBUTTON | WS_TABSTOP | (row == 1 ? WS_GROUP : 0),
                kRadioLeft, top, kRadioWidth, kRadioHeight);
      radioHandles_.push_back(radio);
      radios_.emplace_back(radio, radioHandles_);

      // The height of a drop-down list includes its opened list.
      HWND combo = Child(L"COMBOBOX", u"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kComboLeft,
                         top, kComboWidth, kControlHeight * 16);
      ImmAssociateContext(combo, nullptr);
      combos_.emplace_back(combo);

      for (int left : {kPitchLeft, kWidthLeft}) {
        HWND edit = Child(L"EDIT", u"", ES_AUTOHSCROLL | WS_TABSTOP, left, top, kEditWidth,
                          kControlHeight, 0, WS_EX_CLIENTEDGE);
        SendMessageW(edit, EM_LIMITTEXT, kEditMaxChars, 0);
        ImmAssociateContext(edit, nullptr);  // numbers are typed in half-width digits
        edits_.emplace_back(edit);
      }
    }
    labelM_ = std::make_unique<Win32Label>(Child(L"STATIC", u"", SS_OWNERDRAW, 0,
                                                 kPanel1Height - kLabelHeight, kClientWidth,
                                                 kLabelHeight, kMessageLabelId));
    Child(L"BUTTON", u"ＯＫ (&Y)", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, kOkLeft,
          kPanel1Height + kButtonTop, kOkWidth, kButtonHeight, IDOK);
    Child(L"BUTTON", u"キャンセル (&N)", BS_PUSHBUTTON | WS_TABSTOP, kCancelLeft,
          kPanel1Height + kButtonTop, kCancelWidth, kButtonHeight, IDCANCEL);
  }

  HWND FirstFocus() const {
    for (HWND radio : radioHandles_) {
      if (SendMessageW(radio, BM_GETCHECK, 0, 0) == BST_CHECKED) return radio;
    }
    return GetNextDlgTabItem(hwnd_, nullptr, FALSE);
  }

  void DrawLabel(const DRAWITEMSTRUCT& item) const {
    RECT area = item.rcItem;
    FillRect(item.hDC, &area, background_);
    const std::wstring text = Wide(WindowText(item.hwndItem));
    HGDIOBJ previous = SelectObject(item.hDC, font_);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(COLOR_WINDOWTEXT));
    const UINT align = item.CtlID == kMessageLabelId ? DT_CENTER : DT_LEFT;
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &area,
              align | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(item.hDC, previous);
  }

  RECT NormalPosition() const {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd_, &placement);
    return placement.rcNormalPosition;
  }

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(hwnd_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, background_);
        return 1;
      }
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORBTN: {
        // labels and radio buttons sit on the dialog's green
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, RGB(kDialogRed, kDialogGreen, kDialogBlue));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(background_);
      }
      case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_STATIC) break;
        DrawLabel(*item);
        return TRUE;
      }
      case DM_GETDEFID:
        return MAKELRESULT(IDOK, DC_HASDEFID);
      case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
          events_.OnOk();
          return 0;
        }
        if (LOWORD(wParam) == IDCANCEL) {
          events_.OnCancel();
          return 0;
        }
        break;
      case WM_CLOSE:  // the title bar, the system menu, Alt+F4
        Close();
        return 0;
      default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
  }

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      auto* self = static_cast<Win32Window*>(create->lpCreateParams);
      self->hwnd_ = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
  }

  WindowEvents& events_;
  HINSTANCE instance_ = nullptr;
  HWND hwnd_ = nullptr;
  HBRUSH background_ = nullptr;
  HFONT font_ = nullptr;
  std::vector<HWND> radioHandles_;
  std::vector<Win32RadioButton> radios_;
  std::vector<Win32ComboBox> combos_;
  std::vector<Win32Edit> edits_;
  std::unique_ptr<Win32Label> label1_, labelU_, labelM_;
  bool shown_ = false;
  bool closed_ = false;
  bool minimized_ = false;
};

bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string EnvironmentText(const char* name) {
  char value[256];
  const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

// Under Wine a window needs an X display; without one Wine's null driver would make a window
// nobody can see or close. Real Windows always has its desktop.
bool RunningUnderWineWithoutDisplay() {
  return RunningUnderWine() && EnvironmentText("DISPLAY").empty() &&
         EnvironmentText("WAYLAND_DISPLAY").empty();
}

// Exit code and files are the same with or without the dialog, so this line is the only sign.
// A program started from a console or under Wine has a standard error to write it to.
void ReportNoDialog(std::string_view reason) {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
  const std::string line =
      "specline: the preset dialog is not shown: " + std::string(reason) + "\n";
  DWORD written = 0;
  WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace

std::unique_ptr<Window> CreateWin32DialogWindow(WindowEvents& events, std::u16string_view caption) {
  if (RunningUnderWineWithoutDisplay()) {
    ReportNoDialog("DISPLAY is not set");
    return CreateHeadlessWindow(events);
  }
  auto window = std::make_unique<Win32Window>(events, caption);
  if (!window->Created()) {
    // Wine could not open the X display that DISPLAY names
    ReportNoDialog(RunningUnderWine()
                       ? "Wine cannot open the X display \"" + EnvironmentText("DISPLAY") + "\""
                       : "the window could not be created");
    return CreateHeadlessWindow(events);
  }
  return window;
}

}  // namespace platform
