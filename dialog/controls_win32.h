// The dialog's controls on Windows: each Win32 child window behind the control interface of
// window.h. The window (window_win32.cpp) creates the children and hands them to these.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/window.h"

namespace dialog::detail {

std::wstring Wide(std::u16string_view text);
std::u16string WindowText(HWND hwnd);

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
  bool Checked() const override;
  void SetChecked(bool checked) override;

 private:
  HWND hwnd_;
  std::vector<HWND>& panel_;  // every radio button of the panel
  int& quiet_;
};

// The captions given to the lists, in the order they first came; the window measures their ink
// to centre every item alike.
struct ListCaptions {
  std::vector<std::u16string> distinct;
  bool changed = false;  // a caption came that was not there at the last look

  void Add(std::u16string_view caption);
};

class Win32ComboBox final : public ComboBox {
 public:
  Win32ComboBox(HWND hwnd, int& quiet, ListCaptions& captions)
      : hwnd_(hwnd), quiet_(quiet), captions_(captions) {}
  void ClearItems() override;
  void AddItem(std::u16string_view caption) override;
  int32_t ItemCount() const override;
  int32_t ItemIndex() const override;
  void SetItemIndex(int32_t index) override;

 private:
  HWND hwnd_;
  int& quiet_;
  ListCaptions& captions_;
};

// A program-set text is not held to EM_LIMITTEXT, which only limits typing.
class Win32Edit final : public Edit {
 public:
  Win32Edit(HWND hwnd, int& quiet) : hwnd_(hwnd), quiet_(quiet) {}
  std::u16string Text() const override { return WindowText(hwnd_); }
  void SetText(std::u16string_view text) override;

 private:
  HWND hwnd_;
  int& quiet_;
};

class Win32Label final : public Label {
 public:
  explicit Win32Label(HWND hwnd) : hwnd_(hwnd) {}
  std::u16string Text() const override { return WindowText(hwnd_); }
  void SetText(std::u16string_view text) override;

 private:
  HWND hwnd_;
};

// Keeps the picture; the panel paints it (preview_painter_win32.h) when Windows asks.
class Win32PreviewPanel final : public PreviewPanel {
 public:
  explicit Win32PreviewPanel(HWND hwnd) : hwnd_(hwnd) {}
  void SetPicture(const PreviewPicture& picture) override;
  PreviewPicture Picture() const override { return picture_; }
  const PreviewPicture& Current() const { return picture_; }

 private:
  HWND hwnd_;
  PreviewPicture picture_;
};

}  // namespace dialog::detail
