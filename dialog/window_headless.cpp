// The window without a display: everything a batch run (or a test) asks of the main window, kept
// in memory.
#include <array>
#include <string>
#include <vector>

#include "dialog/control_lookup.h"
#include "dialog/description.h"
#include "dialog/window.h"

namespace dialog {
namespace {

// Keeps the whole main window in memory so that batch runs and tests can drive the dialog without
// a display. HeadlessWindow owns one radio button per row, all in one RadioGroup so that checking
// one clears the others, and fixed arrays of lists and edits, all found by name in the same way as
// the real window finds them. Run() calls OnShow and then Close(), so the window never waits. None
// of the controls' setters raises an event, and the focus moves only through SetHeadlessFocus.
class MemoryRadioButton;

// The radio buttons of one panel exclude each other.
struct RadioGroup {
  // Pointers to the buttons of one window, added as each is constructed; the group must outlive
  // them, so HeadlessWindow declares group_ before radios_.
  std::vector<MemoryRadioButton*> members;
};

class MemoryRadioButton final : public RadioButton {
 public:
  explicit MemoryRadioButton(RadioGroup& group) : group_(group) { group_.members.push_back(this); }
  bool Checked() const override { return checked_; }
  void SetChecked(bool checked) override {
    if (checked) {
      // Clears every member, itself included, before setting its own flag. With row 2 checked,
      // checking row 4 leaves only row 4 checked; unchecking a button touches no other.
      for (MemoryRadioButton* other : group_.members) other->checked_ = false;
    }
    checked_ = checked;
  }

 private:
  RadioGroup& group_;
  bool checked_ = false;
};

class MemoryComboBox final : public ComboBox {
 public:
  void ClearItems() override {
    items_.clear();
    index_ = -1;
  }
  // The selection is left as it is, so a list filled after ClearItems starts with none selected,
  // as the FLTK list does.
  void AddItem(std::u16string_view caption) override { items_.emplace_back(caption); }
  int32_t ItemCount() const override { return static_cast<int32_t>(items_.size()); }
  int32_t ItemIndex() const override { return index_; }
  void SetItemIndex(int32_t index) override {
    // With 3 items, an index of 3 or -2 gives -1, no selection.
    index_ = (index >= 0 && index < ItemCount()) ? index : -1;
  }

 private:
  std::vector<std::u16string> items_;
  int32_t index_ = -1;
};

class MemoryEdit final : public Edit {
 public:
  std::u16string Text() const override { return text_; }
  void SetText(std::u16string_view text) override { text_ = text; }

 private:
  std::u16string text_;
};

class MemoryLabel final : public Label {
 public:
  std::u16string Text() const override { return text_; }
  void SetText(std::u16string_view text) override { text_ = text; }

 private:
  std::u16string text_;
};

class MemoryPreviewPanel final : public PreviewPanel {
 public:
  void SetPicture(const PreviewPicture& picture) override { picture_ = picture; }
  PreviewPicture Picture() const override { return picture_; }

 private:
  PreviewPicture picture_;
};

class HeadlessWindow final : public Window {
 public:
  explicit HeadlessWindow(WindowEvents& events) : events_(events) {
    for (int32_t i = 0; i < kRowCount; ++i) {
      // Held by pointer because group_ keeps each button's address, which must not move when the
      // vector grows.
      radios_.push_back(std::make_unique<MemoryRadioButton>(group_));
    }
  }

  int32_t Left() const override { return left_; }
  int32_t Top() const override { return top_; }
  void MoveTo(int32_t left, int32_t top) override {
    left_ = left;
    top_ = top;
  }
  bool Minimized() const override { return minimized_; }
  bool OnScreen() const override { return false; }
  void SetMinimized(bool minimized) override { minimized_ = minimized; }

  // Nobody can press a button here, so the window closes as soon as it has been shown.
  void Run() override {
    if (shown_) return;
    shown_ = true;
    events_.OnShow();
    // Close() does nothing if OnShow already called it, so OnClose runs only once either way.
    Close();
  }
  void Close() override {
    if (closed_) return;
    closed_ = true;
    events_.OnClose();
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
    return NamedLabel(name, &label1_, &labelU_, &labelM_);
  }
  PreviewPanel* FindPreviewPanel(std::u16string_view name) override {
    return name == kPreviewName ? &preview_ : nullptr;
  }

  std::u16string FocusedControl() const override { return focused_; }
  void SetFocus(std::u16string_view name) { focused_ = name; }

 private:
  WindowEvents& events_;
  int32_t left_ = 0;
  int32_t top_ = 0;
  bool minimized_ = false;
  bool shown_ = false;
  bool closed_ = false;
  RadioGroup group_;
  std::vector<std::unique_ptr<MemoryRadioButton>> radios_;
  std::array<MemoryComboBox, kRowCount> combos_{};
  std::array<MemoryEdit, kEditCount> edits_{};
  MemoryLabel label1_, labelU_, labelM_;
  MemoryPreviewPanel preview_;
  std::u16string focused_;
};

}  // namespace

std::unique_ptr<Window> CreateHeadlessWindow(WindowEvents& events) {
  return std::make_unique<HeadlessWindow>(events);
}

void SetHeadlessFocus(Window& window, std::u16string_view name) {
  // Any window not made by CreateHeadlessWindow fails the cast and is left unchanged.
  if (auto* headless = dynamic_cast<HeadlessWindow*>(&window)) headless->SetFocus(name);
}

}  // namespace dialog
