/*
 * Implements the Win32 controls by sending window messages to their child windows. Each setter
 * that can make Windows notify the window (checks, list changes, edit text) holds a QuietChange on
 * the shared counter for the call. This lets the window tell those notifications from the user's.
 * Combo boxes also record each caption in the shared ListCaptions.
 */
#include "dialog/controls_win32.h"

#include <algorithm>

namespace dialog::detail {

// Copies code unit by code unit, since wchar_t is 16 bits on Windows; surrogate pairs pass through
// unchanged.
std::wstring Wide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

std::u16string WindowText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
  // Trims the buffer to the count actually copied; a failed copy gives an empty string.
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return std::u16string(text.begin(), text.end());
}

bool Win32RadioButton::Checked() const {
  return SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32RadioButton::SetChecked(bool checked) {
  QuietChange change(quiet_);
  // Checking one button first clears every button of the panel, itself included; unchecking
  // touches only this one.
  if (checked) {
    for (HWND other : panel_) SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
  }
  SendMessageW(hwnd_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void ListCaptions::Add(std::u16string_view caption) {
  if (std::find(distinct.begin(), distinct.end(), caption) != distinct.end()) return;
  distinct.emplace_back(caption);
  // A duplicate caption leaves changed as it was.
  changed = true;
}

void Win32ComboBox::ClearItems() {
  QuietChange change(quiet_);
  // The captions recorded in captions_ stay after the list is cleared.
  SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
}

void Win32ComboBox::AddItem(std::u16string_view caption) {
  QuietChange change(quiet_);
  captions_.Add(caption);
  const std::wstring text = Wide(caption);
  SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int32_t Win32ComboBox::ItemCount() const {
  return static_cast<int32_t>(SendMessageW(hwnd_, CB_GETCOUNT, 0, 0));
}

int32_t Win32ComboBox::ItemIndex() const {
  const LRESULT index = SendMessageW(hwnd_, CB_GETCURSEL, 0, 0);
  // No selection reads as −1, which SetItemIndex accepts to clear it again.
  return index == CB_ERR ? -1 : static_cast<int32_t>(index);
}

void Win32ComboBox::SetItemIndex(int32_t index) {
  QuietChange change(quiet_);
  // CB_SETCURSEL with an index out of range clears the selection, as wanted here.
  const bool inRange = index >= 0 && index < ItemCount();
  SendMessageW(hwnd_, CB_SETCURSEL, inRange ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1),
               0);
}

void Win32Edit::SetText(std::u16string_view text) {
  QuietChange change(quiet_);  // EN_CHANGE comes inside this call
  SetWindowTextW(hwnd_, Wide(text).c_str());
}

void Win32Label::SetText(std::u16string_view text) {
  SetWindowTextW(hwnd_, Wide(text).c_str());
}

void Win32PreviewPanel::SetPicture(const PreviewPicture& picture) {
  picture_ = picture;
  // Only marks the panel for repaint, without erasing; the painting happens later, when Windows
  // asks.
  InvalidateRect(hwnd_, nullptr, FALSE);
}

}  // namespace dialog::detail
