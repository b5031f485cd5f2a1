// The preset dialog as a real window on Windows, made with plain Win32 controls.
//
// Only dialog mode comes here; batch runs never create a window. The controls sit directly on the
// main window at their panels' offsets (the two panels are only a layout), so that the dialog
// manager (IsDialogMessage) gives the keyboard order, Enter for OK, Escape for Cancel and the
// Alt mnemonics of the buttons.
//
// Every number of the layout is scaled by the window's resolution (DPI / 96): the layout, the
// fonts and the preview. A window that moves to a screen of another resolution is laid out anew.
#include <windows.h>
// after windows.h, which it needs
#include <imm.h>

#include <cmath>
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
constexpr int kIconResource = 1;  // the program's icon in its resources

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

// Changes the program makes to a control would notify the window like the user's; the window
// reports only the user's, so every change made through these classes is counted as quiet.
class QuietChange {
 public:
  explicit QuietChange(int& depth) : depth_(depth) { ++depth_; }
  ~QuietChange() { --depth_; }
  QuietChange(const QuietChange&) = delete;
  QuietChange& operator=(const QuietChange&) = delete;

 private:
  int& depth_;
};

class Win32RadioButton final : public RadioButton {
 public:
  Win32RadioButton(HWND hwnd, std::vector<HWND>& panel, int& quiet)
      : hwnd_(hwnd), panel_(panel), quiet_(quiet) {}
  bool Checked() const override { return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void SetChecked(bool checked) override {
    QuietChange change(quiet_);
    if (checked) {
      for (HWND other : panel_) SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }

 private:
  HWND hwnd_;
  std::vector<HWND>& panel_;  // every radio button of the panel
  int& quiet_;
};

class Win32ComboBox final : public ComboBox {
 public:
  Win32ComboBox(HWND hwnd, int& quiet) : hwnd_(hwnd), quiet_(quiet) {}
  void ClearItems() override {
    QuietChange change(quiet_);
    SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
  }
  void AddItem(std::u16string_view caption) override {
    QuietChange change(quiet_);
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
    QuietChange change(quiet_);
    // CB_SETCURSEL with an index out of range clears the selection, as wanted here.
    const bool inRange = index >= 0 && index < ItemCount();
    SendMessageW(hwnd_, CB_SETCURSEL,
                 inRange ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1), 0);
  }

 private:
  HWND hwnd_;
  int& quiet_;
};

// A program-set text is not held to EM_LIMITTEXT, which only limits typing.
class Win32Edit final : public Edit {
 public:
  Win32Edit(HWND hwnd, int& quiet) : hwnd_(hwnd), quiet_(quiet) {}
  std::u16string Text() const override { return WindowText(hwnd_); }
  void SetText(std::u16string_view text) override {
    QuietChange change(quiet_);  // EN_CHANGE comes inside this call
    SetWindowTextW(hwnd_, Wide(text).c_str());
  }

 private:
  HWND hwnd_;
  int& quiet_;
};

class Win32Label final : public Label {
 public:
  explicit Win32Label(HWND hwnd) : hwnd_(hwnd) {}
  std::u16string Text() const override { return WindowText(hwnd_); }
  void SetText(std::u16string_view text) override { SetWindowTextW(hwnd_, Wide(text).c_str()); }

 private:
  HWND hwnd_;
};

class Win32PreviewPanel final : public PreviewPanel {
 public:
  explicit Win32PreviewPanel(HWND hwnd) : hwnd_(hwnd) {}
  void SetPicture(const PreviewPicture& picture) override {
    picture_ = picture;
    InvalidateRect(hwnd_, nullptr, FALSE);
  }
  PreviewPicture Picture() const override { return picture_; }
  const PreviewPicture& Current() const { return picture_; }

 private:
  HWND hwnd_;
  PreviewPicture picture_;
};

// GetDpiForWindow and AdjustWindowRectExForDpi exist from Windows 10 1607 on (and not in every
// Wine); older systems have one resolution for every screen, which the screen's DC tells.
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

template <typename Function>
Function User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  // the usual cast of a looked-up address to the function's own type
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

int WindowDpi(HWND hwnd) {
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  if (getDpiForWindow != nullptr) {
    const UINT dpi = getDpiForWindow(hwnd);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

// The outer frame around a client area of the given size.
SIZE FrameSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi) {
  static const auto adjustForDpi =
      User32Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
  RECT frame{0, 0, clientWidth, clientHeight};
  if (adjustForDpi == nullptr ||
      !adjustForDpi(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
    frame = RECT{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  }
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

class Win32Window final : public Window {
 public:
  Win32Window(WindowEvents& events, std::u16string_view caption) : events_(events) {
    instance_ = GetModuleHandleW(nullptr);
    background_ = CreateSolidBrush(RGB(kDialogRed, kDialogGreen, kDialogBlue));
    RegisterClassesOnce();

    const SIZE frame = FrameSize(kClientWidth, kClientHeight, kStyle, kExStyle, 96);
    hwnd_ = CreateWindowExW(kExStyle, kWindowClass, Wide(caption).c_str(), kStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, frame.cx, frame.cy, nullptr, nullptr, instance_, this);
    if (hwnd_ == nullptr) return;
    // The screen the window came up on gives the resolution.
    dpi_ = WindowDpi(hwnd_);
    CreateFonts();
    CreateControls();
    LayOut();
    const SIZE scaled =
        FrameSize(Scale(kClientWidth), Scale(kClientHeight), kStyle, kExStyle, dpi_);
    SetWindowPos(hwnd_, nullptr, 0, 0, scaled.cx, scaled.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  ~Win32Window() override {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    DeleteFonts();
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
    {
      QuietChange filling(quiet_);  // OnShow fills the rows; the owner knows what it did
      events_.OnShow();
    }
    if (closed_) return;
    ShowWindow(hwnd_, minimized_ ? SW_SHOWMINIMIZED : SW_SHOW);
    UpdateWindow(hwnd_);
    if (!radios_.empty()) SetFocus(FirstFocus());
    focus_ = GetFocus();
    MSG message;
    while (!closed_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (!IsDialogMessageW(hwnd_, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      // The focus moves by mouse, Tab, arrows and mnemonics alike; each move may change the row
      // the preview shows.
      if (!closed_ && GetFocus() != focus_) {
        focus_ = GetFocus();
        InputChanged();
      }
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
  PreviewPanel* FindPreviewPanel(std::u16string_view name) override {
    return name == u"Preview" ? preview_.get() : nullptr;
  }

  std::u16string FocusedControl() const override {
    HWND focus = GetFocus();
    if (focus == nullptr) return {};
    for (const Placed& control : placed_) {
      if (control.hwnd == focus) return control.name;
    }
    return {};
  }

 private:
  static constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  static constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;

  // A child control and its place at 96 DPI, in the main window's client area.
  struct Placed {
    HWND hwnd;
    std::u16string name;  // as the Find functions take it; empty for the buttons
    RECT rect;
    bool isCombo;
  };

  int Scale(int pixels) const { return MulDiv(pixels, dpi_, 96); }

  void RegisterClassesOnce() {
    WNDCLASSEXW windowClass{};
    if (!GetClassInfoExW(instance_, kWindowClass, &windowClass)) {
      windowClass = WNDCLASSEXW{};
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
    WNDCLASSEXW previewClass{};
    if (!GetClassInfoExW(instance_, kPreviewClass, &previewClass)) {
      previewClass = WNDCLASSEXW{};
      previewClass.cbSize = sizeof previewClass;
      previewClass.style = CS_HREDRAW | CS_VREDRAW;  // the picture scales with the panel
      previewClass.lpfnWndProc = &Win32Window::PreviewProc;
      previewClass.hInstance = instance_;
      previewClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
      previewClass.hbrBackground = nullptr;  // the whole panel is painted at once
      previewClass.lpszClassName = kPreviewClass;
      RegisterClassExW(&previewClass);
    }
  }

  void CreateFonts() {
    font_ = CreateDialogFont(kDialogFontWin32, Scale(kDialogFontPixels));
    noteFont_ = CreateDialogFont(kDialogFontWin32, Scale(kPreviewNotePixels));
    // the labels' texts share one line: placed by the same glyphs, they stand on one foot
    labelInk_ = TextInkRows(font_, L"ピッチ幅実寸mm（）()");
    // every character the pattern captions use
    listInk_ = TextInkRows(font_, L"二三四五重線／＼()上下半分円波1/2楕弧□◇○重なり");
  }
  void DeleteFonts() {
    if (font_ != nullptr) DeleteObject(font_);
    if (noteFont_ != nullptr) DeleteObject(noteFont_);
    font_ = noteFont_ = nullptr;
  }

  // A child at its place at 96 DPI; LayOut() moves it to its place at the window's resolution.
  HWND Child(const wchar_t* windowClass, std::u16string_view text, DWORD style, RECT rect, int id,
             std::u16string name = {}, DWORD exStyle = 0) {
    HWND child =
        CreateWindowExW(exStyle, windowClass, Wide(text).c_str(), WS_CHILD | WS_VISIBLE | style,
                        rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, hwnd_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, this);
    placed_.push_back(
        Placed{child, std::move(name), rect, windowClass == std::wstring_view(L"COMBOBOX")});
    return child;
  }

  static RECT At(int left, int top, int width, int height) {
    return RECT{left, top, left + width, top + height};
  }

  // Creation order is the keyboard order: row by row radio button, list, pitch, width; then OK
  // and Cancel. The preview takes no focus.
  void CreateControls() {
    // The labels draw themselves (WM_DRAWITEM): on one line, with the line's foot on the label's
    // foot, so that a face taller than Tahoma is not cut off at the bottom, and never so high that
    // its glyphs touch the label's top, so that it is not cut off at the window's top edge.
    label1_ = std::make_unique<Win32Label>(
        Child(L"STATIC", u"ピッチ　 　幅　", SS_OWNERDRAW,
              At(kLabel1Left, 0, kLabelULeft - kLabel1Left, kLabelHeight), kLabel1Id));
    labelU_ = std::make_unique<Win32Label>(Child(
        L"STATIC", u"", SS_OWNERDRAW, At(kLabelULeft, 0, kLabelWidth, kLabelHeight), kLabelUId));
    radioHandles_.reserve(12);
    radios_.reserve(12);
    combos_.reserve(12);
    edits_.reserve(24);
    for (int row = 1; row <= 12; ++row) {
      const int top = RowTop(row);
      // centred on the row's controls
      HWND radio = Child(
          L"BUTTON", u"\u3000", BS_AUTORADIOBUTTON | WS_TABSTOP | (row == 1 ? WS_GROUP : 0),
          At(kRadioLeft, top + (kControlHeight - kRadioHeight) / 2, kRadioWidth, kRadioHeight),
          kRadioId + row, ControlName(u"RadioButton", row));
      radioHandles_.push_back(radio);
      radios_.emplace_back(radio, radioHandles_, quiet_);

      // The height of a drop-down list includes its opened list. The list draws its items itself
      // (WM_DRAWITEM), so that a face with a tall line fits the row without being cut off.
      HWND combo =
          Child(L"COMBOBOX", u"",
                CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP,
                At(kComboLeft, top, kComboWidth, kControlHeight * 16), kComboId + row,
                ControlName(u"ComboBox", row));
      ImmAssociateContext(combo, nullptr);
      combos_.emplace_back(combo, quiet_);

      for (int column = 1; column <= 2; ++column) {
        const int edit = 2 * row - 2 + column;
        HWND hwnd =
            Child(L"EDIT", u"", ES_AUTOHSCROLL | WS_TABSTOP,
                  At(column == 1 ? kPitchLeft : kWidthLeft, top, kEditWidth, kControlHeight),
                  kEditId + edit, ControlName(u"Edit", edit), WS_EX_CLIENTEDGE);
        SendMessageW(hwnd, EM_LIMITTEXT, kEditMaxChars, 0);
        ImmAssociateContext(hwnd, nullptr);  // numbers are typed in half-width digits
        edits_.emplace_back(hwnd, quiet_);
      }
    }
    labelM_ = std::make_unique<Win32Label>(
        Child(L"STATIC", u"", SS_OWNERDRAW,
              At(0, kPanel1Height - kLabelHeight, kClientWidth, kLabelHeight), kLabelMId));
    Child(L"BUTTON", u"ＯＫ (&Y)", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP,
          At(kOkLeft, kPanel1Height + kButtonTop, kOkWidth, kButtonHeight), IDOK);
    Child(L"BUTTON", u"キャンセル (&N)", BS_PUSHBUTTON | WS_TABSTOP,
          At(kCancelLeft, kPanel1Height + kButtonTop, kCancelWidth, kButtonHeight), IDCANCEL);
    preview_ = std::make_unique<Win32PreviewPanel>(
        Child(kPreviewClass, u"", 0, At(kPreviewLeft, kPreviewTop, kPreviewWidth, kPreviewHeight),
              kPreviewId, u"Preview"));
  }

  // Every control at its place, size and font for the window's resolution.
  void LayOut() {
    for (const Placed& control : placed_) {
      const int left = Scale(control.rect.left);
      const int top = Scale(control.rect.top);
      SendMessageW(control.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
      SetWindowPos(control.hwnd, nullptr, left, top, Scale(control.rect.right) - left,
                   Scale(control.rect.bottom) - top, SWP_NOZORDER | SWP_NOACTIVATE);
      if (control.isCombo) FitComboToRow(control.hwnd);
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
  }

  // A closed list is as tall as the edits beside it, whatever the font's height: the selection
  // field's height sets it, and the font is kept. The field's height is corrected by what the
  // list's height then misses (Wine reports the field 2 pixels taller than it was set).
  void FitComboToRow(HWND combo) const {
    const int wanted = Scale(kControlHeight);
    int field = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    for (int attempt = 0; attempt < 3 && field > 0; ++attempt) {
      RECT rect;
      GetWindowRect(combo, &rect);
      const int missing = wanted - (rect.bottom - rect.top);
      if (missing == 0 || field + missing <= 0) return;
      field += missing;
      SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    }
  }

  HWND FirstFocus() const {
    for (HWND radio : radioHandles_) {
      if (SendMessageW(radio, BM_GETCHECK, 0, 0) == BST_CHECKED) return radio;
    }
    return GetNextDlgTabItem(hwnd_, nullptr, FALSE);
  }

  void InputChanged() {
    // Changes made while the owner handles the event (it may set texts) are its own.
    if (quiet_ > 0 || !shown_ || closed_) return;
    QuietChange handling(quiet_);
    events_.OnInputChanged();
  }

  void DrawLabel(const DRAWITEMSTRUCT& item) const {
    RECT area = item.rcItem;
    FillRect(item.hDC, &area, background_);
    const std::wstring text = Wide(WindowText(item.hwndItem));
    HGDIOBJ previous = SelectObject(item.hDC, font_);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(COLOR_WINDOWTEXT));
    // The line's foot on the label's foot, unless the glyphs' top would then reach the label's
    // top: a face with a tall line is moved down until its glyphs start one pixel below it.
    const int highest = area.top + Scale(1);
    int top = area.bottom - labelInk_.lineHeight;
    if (top + labelInk_.top < highest) top = highest - labelInk_.top;
    RECT line{area.left, top, area.right, top + labelInk_.lineHeight};
    const UINT align = item.CtlID == kLabelMId ? DT_CENTER : DT_LEFT;
    DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &line,
              align | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(item.hDC, previous);
  }

  // An item of a drop-down list, in the closed list's field or in the opened list: its glyphs
  // centred on the item's height, whatever the face's line height (a Japanese face under Wine has
  // a line half as tall again as its characters, and drawn by its line it would lose their tops).
  void DrawListItem(const DRAWITEMSTRUCT& item) const {
    RECT area = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &area, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID != static_cast<UINT>(-1)) {
      const auto length = SendMessageW(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0);
      std::wstring text(static_cast<size_t>(length > 0 ? length : 0), L'\0');
      if (length > 0) {
        SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID,
                     reinterpret_cast<LPARAM>(text.data()));
      }
      HGDIOBJ previous = SelectObject(item.hDC, font_);
      SetBkMode(item.hDC, TRANSPARENT);
      SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      const int ink = listInk_.bottom - listInk_.top;
      const int top = area.top + (area.bottom - area.top - ink) / 2 - listInk_.top;
      RECT line{area.left + Scale(2), top, area.right, top + listInk_.lineHeight};
      DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &line,
                DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
      SelectObject(item.hDC, previous);
    }
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
      DrawFocusRect(item.hDC, &area);
    }
  }

  // The preview in a bitmap first, then on the screen at once: no flicker while typing.
  void PaintPreview(HWND panel) const {
    PAINTSTRUCT paint;
    HDC screen = BeginPaint(panel, &paint);
    RECT client;
    GetClientRect(panel, &client);
    const int width = client.right;
    const int height = client.bottom;
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ previousBitmap = SelectObject(dc, bitmap);

    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HBRUSH border = CreateSolidBrush(kPreviewBorder);
    FrameRect(dc, &client, border);
    DeleteObject(border);

    const PreviewPicture& picture = preview_->Current();
    DrawPolylines(dc, picture.guide, CreatePen(PS_SOLID, 1, kGuideColour));
    DrawPolylines(dc, picture.lines, CreatePen(PS_SOLID, Scale(1), kLineColour));

    HGDIOBJ previousFont = SelectObject(dc, noteFont_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kNoteColour);
    // the band at the bottom that the picture leaves free for its notes
    const int lineHeight = Scale(kPreviewNoteLine);
    int top = height - Scale(kNoteBottom) - lineHeight * static_cast<int>(picture.notes.size());
    for (const std::u16string& note : picture.notes) {
      const std::wstring text = Wide(note);
      RECT line{Scale(kNoteMargin), top, width - Scale(kNoteMargin), top + lineHeight};
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &line,
                DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      top += lineHeight;
    }
    SelectObject(dc, previousFont);

    BitBlt(screen, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    SelectObject(dc, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EndPaint(panel, &paint);
  }

  // Draws with the pen given, then deletes it.
  void DrawPolylines(HDC dc, const std::vector<PreviewPolyline>& polylines, HPEN pen) const {
    HGDIOBJ previous = SelectObject(dc, pen);
    std::vector<POINT> points;
    for (const PreviewPolyline& polyline : polylines) {
      points.clear();
      for (const PreviewPoint& point : polyline) {
        points.push_back(POINT{static_cast<LONG>(std::lround(point.x * dpi_ / 96.0)),
                               static_cast<LONG>(std::lround(point.y * dpi_ / 96.0))});
      }
      if (points.size() == 1) points.push_back(points.front());  // a dot
      if (points.size() >= 2) Polyline(dc, points.data(), static_cast<int>(points.size()));
    }
    SelectObject(dc, previous);
    DeleteObject(pen);
  }

  RECT NormalPosition() const {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd_, &placement);
    return placement.rcNormalPosition;
  }

  // The window now stands on a screen of another resolution: everything is laid out anew, and
  // the frame takes the place the system suggests for it.
  void ChangeDpi(int dpi, const RECT& suggested) {
    if (dpi <= 0) return;
    dpi_ = dpi;
    DeleteFonts();
    CreateFonts();
    LayOut();
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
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
      case WM_MEASUREITEM: {
        // the lists' first heights; FitComboToRow sets the field's height to the row's
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_COMBOBOX) break;
        item->itemHeight = static_cast<UINT>(Scale(kControlHeight) - Scale(6));
        return TRUE;
      }
      case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType == ODT_STATIC) {
          DrawLabel(*item);
          return TRUE;
        }
        if (item->CtlType == ODT_COMBOBOX) {
          DrawListItem(*item);
          return TRUE;
        }
        break;
      }
      case DM_GETDEFID:
        return MAKELRESULT(IDOK, DC_HASDEFID);
      case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        if (id == IDOK) {
          events_.OnOk();
          return 0;
        }
        if (id == IDCANCEL) {
          events_.OnCancel();
          return 0;
        }
        const bool isRadio = id > kRadioId && id <= kRadioId + 12;
        const bool isCombo = id > kComboId && id <= kComboId + 12;
        const bool isEdit = id > kEditId && id <= kEditId + 24;
        if ((isRadio && code == BN_CLICKED) || (isCombo && code == CBN_SELCHANGE) ||
            (isEdit && code == EN_CHANGE)) {
          InputChanged();
          return 0;
        }
        break;
      }
      case WM_DPICHANGED:
        ChangeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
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

  static LRESULT CALLBACK PreviewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
      case WM_ERASEBKGND:
        return 1;  // WM_PAINT covers every pixel
      case WM_PAINT:
        if (self == nullptr || self->preview_ == nullptr) break;
        self->PaintPreview(hwnd);
        return 0;
      default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  static constexpr wchar_t kPreviewClass[] = L"SpeclinePreview";
  static constexpr int kNoteMargin = 4;
  static constexpr int kNoteBottom = 3;
  static constexpr COLORREF kPreviewBorder = RGB(128, 128, 128);
  static constexpr COLORREF kGuideColour = RGB(200, 200, 200);
  static constexpr COLORREF kLineColour = RGB(0, 0, 0);
  static constexpr COLORREF kNoteColour = RGB(64, 64, 64);

  WindowEvents& events_;
  HINSTANCE instance_ = nullptr;
  HWND hwnd_ = nullptr;
  int dpi_ = USER_DEFAULT_SCREEN_DPI;
  HBRUSH background_ = nullptr;
  HFONT font_ = nullptr;
  HFONT noteFont_ = nullptr;
  InkRows labelInk_;
  InkRows listInk_;
  std::vector<Placed> placed_;
  std::vector<HWND> radioHandles_;
  std::vector<Win32RadioButton> radios_;
  std::vector<Win32ComboBox> combos_;
  std::vector<Win32Edit> edits_;
  std::unique_ptr<Win32Label> label1_, labelU_, labelM_;
  std::unique_ptr<Win32PreviewPanel> preview_;
  HWND focus_ = nullptr;  // the focus as last reported
  int quiet_ = 0;         // > 0 while the program itself changes the controls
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
