// The preset dialog as a real window on Windows, made with plain Win32 controls.
//
// Only dialog mode comes here; batch runs never create a window. The controls sit directly on the
// main window at their panels' offsets (the two panels are only a layout), so that the dialog
// manager (IsDialogMessage) gives the keyboard order, Enter for OK, Escape for Cancel and the
// Alt mnemonics of the buttons.
//
// Every number of the layout is scaled by the window's resolution (DPI / 96): the layout, the
// fonts and the preview. A window that moves to a screen of another resolution is laid out anew.
//
// Here: the window, its children's creation and layout, its messages and the owner-drawn labels
// and list items. Beside it: the controls' adapters (controls_win32.h), the resolution
// (dpi_win32.h), the preview's painting (preview_painter_win32.h), the fonts and their ink
// (dialog_font_win32.h) and the question whether Wine has a display (wine_probe_win32.h).
#include <windows.h>
// after windows.h, which it needs
#include <imm.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialog/control_lookup.h"
#include "dialog/controls_win32.h"
#include "dialog/description.h"
#include "dialog/dialog_font_win32.h"
#include "dialog/dpi_win32.h"
#include "dialog/preview_painter_win32.h"
#include "dialog/window.h"
#include "dialog/window_win32.h"
#include "dialog/wine_probe_win32.h"

namespace dialog {
namespace {

using detail::FrameSize;
using detail::QuietChange;
using detail::Wide;
using detail::WindowDpi;
using detail::WindowText;

constexpr wchar_t kWindowClass[] = L"SpeclineForm1";
constexpr int kIconResource = 1;  // the program's icon in its resources

class Win32Window final : public Window {
 public:
  Win32Window(WindowEvents& events, std::u16string_view caption) : events_(events) {
    instance_ = GetModuleHandleW(nullptr);
    background_ = CreateSolidBrush(kBackground);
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
    return NumberedControl(radios_, RadioButtonRow(name));
  }
  ComboBox* FindComboBox(std::u16string_view name) override {
    return NumberedControl(combos_, ComboBoxRow(name));
  }
  Edit* FindEdit(std::u16string_view name) override {
    return NumberedControl(edits_, EditNumber(name));
  }
  Label* FindLabel(std::u16string_view name) override {
    return NamedLabel(name, label1_.get(), labelU_.get(), labelM_.get());
  }
  PreviewPanel* FindPreviewPanel(std::u16string_view name) override {
    return name == kPreviewName ? preview_.get() : nullptr;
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
  static constexpr COLORREF kBackground =
      RGB(kDialogColour.red, kDialogColour.green, kDialogColour.blue);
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
    labelInk_ = TextInkRows(font_, Wide(LabelTexts()));
    listCaptions_.changed = true;  // the lists' ink is measured again in the new font
  }

  // Every text the labels show: the heading and both unit captions.
  static std::u16string LabelTexts() {
    return std::u16string(kLabel1Caption) + std::u16string(kUnitCaptionActual) +
           std::u16string(kUnitCaptionPaper);
  }

  // The rows the lists' captions ink, over every caption the lists were given, so that every item
  // stands at the same height; measured when it is first needed after a caption or font came.
  const InkRows& ListInk() {
    if (listCaptions_.changed) {
      std::u16string all;
      for (const std::u16string& caption : listCaptions_.distinct) all += caption;
      listInk_ = TextInkRows(font_, Wide(all));
      listCaptions_.changed = false;
    }
    return listInk_;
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
    label1_ = std::make_unique<detail::Win32Label>(
        Child(L"STATIC", kLabel1Caption, SS_OWNERDRAW,
              At(kLabel1Left, 0, kLabelULeft - kLabel1Left, kLabelHeight), kLabel1Id));
    labelU_ = std::make_unique<detail::Win32Label>(Child(
        L"STATIC", u"", SS_OWNERDRAW, At(kLabelULeft, 0, kLabelWidth, kLabelHeight), kLabelUId));
    // reserved whole: the radio buttons and the window hold on to the handles and controls
    radioHandles_.reserve(kRowCount);
    radios_.reserve(kRowCount);
    combos_.reserve(kRowCount);
    edits_.reserve(kEditCount);
    for (int row = 1; row <= kRowCount; ++row) {
      const int top = RowTop(row);
      // centred on the row's controls
      HWND radio = Child(
          L"BUTTON", kRadioCaption, BS_AUTORADIOBUTTON | WS_TABSTOP | (row == 1 ? WS_GROUP : 0),
          At(kRadioLeft, top + (kControlHeight - kRadioHeight) / 2, kRadioWidth, kRadioHeight),
          kRadioId + row, RadioButtonName(row));
      radioHandles_.push_back(radio);
      radios_.emplace_back(radio, radioHandles_, quiet_);

      // The height of a drop-down list includes its opened list. The list draws its items itself
      // (WM_DRAWITEM), so that a face with a tall line fits the row without being cut off.
      HWND combo = Child(
          L"COMBOBOX", u"",
          CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP,
          At(kComboLeft, top, kComboWidth, kControlHeight * 16), kComboId + row, ComboBoxName(row));
      ImmAssociateContext(combo, nullptr);
      combos_.emplace_back(combo, quiet_, listCaptions_);

      for (const auto& [edit, left] :
           {std::pair{PitchEdit(row), kPitchLeft}, std::pair{WidthEdit(row), kWidthLeft}}) {
        HWND hwnd = Child(L"EDIT", u"", ES_AUTOHSCROLL | WS_TABSTOP,
                          At(left, top, kEditWidth, kControlHeight), kEditId + edit, EditName(edit),
                          WS_EX_CLIENTEDGE);
        SendMessageW(hwnd, EM_LIMITTEXT, kEditMaxChars, 0);
        ImmAssociateContext(hwnd, nullptr);  // numbers are typed in half-width digits
        edits_.emplace_back(hwnd, quiet_);
      }
    }
    labelM_ = std::make_unique<detail::Win32Label>(
        Child(L"STATIC", u"", SS_OWNERDRAW,
              At(0, kPanel1Height - kLabelHeight, kClientWidth, kLabelHeight), kLabelMId));
    Child(L"BUTTON", kOkCaption, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP,
          At(kOkLeft, kPanel1Height + kButtonTop, kOkWidth, kButtonHeight), IDOK);
    Child(L"BUTTON", kCancelCaption, BS_PUSHBUTTON | WS_TABSTOP,
          At(kCancelLeft, kPanel1Height + kButtonTop, kCancelWidth, kButtonHeight), IDCANCEL);
    preview_ = std::make_unique<detail::Win32PreviewPanel>(
        Child(kPreviewClass, u"", 0, At(kPreviewLeft, kPreviewTop, kPreviewWidth, kPreviewHeight),
              kPreviewId, std::u16string(kPreviewName)));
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
  void DrawListItem(const DRAWITEMSTRUCT& item) {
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
      const InkRows& listInk = ListInk();
      const int ink = listInk.bottom - listInk.top;
      const int top = area.top + (area.bottom - area.top - ink) / 2 - listInk.top;
      RECT line{area.left + Scale(2), top, area.right, top + listInk.lineHeight};
      DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &line,
                DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
      SelectObject(item.hDC, previous);
    }
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
      DrawFocusRect(item.hDC, &area);
    }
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
        SetBkColor(dc, kBackground);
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
        const bool isRadio = id > kRadioId && id <= kRadioId + kRowCount;
        const bool isCombo = id > kComboId && id <= kComboId + kRowCount;
        const bool isEdit = id > kEditId && id <= kEditId + kEditCount;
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
        detail::PaintPreview(hwnd, self->preview_->Current(), self->dpi_, self->noteFont_);
        return 0;
      default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  static constexpr wchar_t kPreviewClass[] = L"SpeclinePreview";

  WindowEvents& events_;
  HINSTANCE instance_ = nullptr;
  HWND hwnd_ = nullptr;
  int dpi_ = USER_DEFAULT_SCREEN_DPI;
  HBRUSH background_ = nullptr;
  HFONT font_ = nullptr;
  HFONT noteFont_ = nullptr;
  InkRows labelInk_;
  InkRows listInk_;
  detail::ListCaptions listCaptions_;
  std::vector<Placed> placed_;
  std::vector<HWND> radioHandles_;
  std::vector<detail::Win32RadioButton> radios_;
  std::vector<detail::Win32ComboBox> combos_;
  std::vector<detail::Win32Edit> edits_;
  std::unique_ptr<detail::Win32Label> label1_, labelU_, labelM_;
  std::unique_ptr<detail::Win32PreviewPanel> preview_;
  HWND focus_ = nullptr;  // the focus as last reported
  int quiet_ = 0;         // > 0 while the program itself changes the controls
  bool shown_ = false;
  bool closed_ = false;
  bool minimized_ = false;
};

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
  if (detail::RunningUnderWineWithoutDisplay()) {
    ReportNoDialog("DISPLAY is not set");
    return CreateHeadlessWindow(events);
  }
  auto window = std::make_unique<Win32Window>(events, caption);
  if (!window->Created()) {
    // Wine could not open the X display that DISPLAY names
    ReportNoDialog(detail::RunningUnderWine() ? "Wine cannot open the X display \"" +
                                                    detail::EnvironmentText("DISPLAY") + "\""
                                              : "the window could not be created");
    return CreateHeadlessWindow(events);
  }
  return window;
}

}  // namespace dialog
