// A stand-in for the real dialog: controls kept in memory (the headless window's), a person's
// actions played by a script once the window is "on the screen", and controls that can be left
// out to see that the dialog logic skips them. Also stands in for a batch run's window, to act
// between its show and its close.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "dialog/window.h"

class ScriptedWindow final : public dialog::Window {
 public:
  // What the person does while the window is shown. Returning without a close counts as closing
  // the window by its title bar.
  using Script = std::function<void(ScriptedWindow&, dialog::WindowEvents&)>;

  ScriptedWindow(dialog::WindowEvents& events, Script script,
                 std::set<std::u16string> missing = {})
      : events_(events),
        script_(std::move(script)),
        missing_(std::move(missing)),
        controls_(dialog::CreateHeadlessWindow(ignored_)) {}

  int32_t Left() const override { return left_; }
  int32_t Top() const override { return top_; }
  void MoveTo(int32_t left, int32_t top) override {
    left_ = left;
    top_ = top;
  }
  bool Minimized() const override { return minimized_; }
  void SetMinimized(bool minimized) override { minimized_ = minimized; }

  void Run() override {
    events_.OnShow();
    if (closed_) return;
    appeared = true;
    if (script_) script_(*this, events_);
    Close();
  }
  void Close() override {
    if (closed_) return;
    closed_ = true;
    ++closeCount;
    if (beforeClose) beforeClose();
    events_.OnClose();
  }

  dialog::RadioButton* FindRadioButton(std::u16string_view name) override {
    return Missing(name) ? nullptr : controls_->FindRadioButton(name);
  }
  dialog::ComboBox* FindComboBox(std::u16string_view name) override {
    return Missing(name) ? nullptr : controls_->FindComboBox(name);
  }
  dialog::Edit* FindEdit(std::u16string_view name) override {
    return Missing(name) ? nullptr : controls_->FindEdit(name);
  }
  dialog::Label* FindLabel(std::u16string_view name) override {
    return Missing(name) ? nullptr : controls_->FindLabel(name);
  }
  dialog::PreviewPanel* FindPreviewPanel(std::u16string_view name) override {
    return Missing(name) ? nullptr : controls_->FindPreviewPanel(name);
  }
  std::u16string FocusedControl() const override { return controls_->FocusedControl(); }

  // A click into the named control (empty: out of every one), then the event the window sends.
  void MoveFocus(std::u16string_view name) {
    dialog::SetHeadlessFocus(*controls_, name);
    events_.OnInputChanged();
  }

  bool appeared = false;  // the window got past its show event
  int closeCount = 0;
  // Runs when the window closes, before its close event: what happens meanwhile elsewhere (another
  // run storing its settings), also in a batch run, which closes inside its show event.
  std::function<void()> beforeClose;

 private:
  struct IgnoredEvents final : dialog::WindowEvents {
    void OnShow() override {}
    void OnClose() override {}
    void OnOk() override {}
    void OnCancel() override {}
  };
  bool Missing(std::u16string_view name) const { return missing_.count(std::u16string(name)) != 0; }

  dialog::WindowEvents& events_;
  Script script_;
  std::set<std::u16string> missing_;
  IgnoredEvents ignored_;
  std::unique_ptr<dialog::Window> controls_;
  int32_t left_ = 0;
  int32_t top_ = 0;
  bool minimized_ = false;
  bool closed_ = false;
};
