// The main window as TForm1 sees it: position, minimised state, show and close, and the dialog's
// controls found by name.
//
// The dialog's logic (what the rows show, what OK stores) lives once in dialog_logic.h, and what
// the dialog holds is described once in description.h; a window layer only creates the controls
// described there, hands out their values and reports events. Three layers implement this:
//   - the headless window (window_headless.cpp): no display at all, controls held in memory.
//     Batch runs always use it, so they never open a display or create a window station.
//   - the real dialog, used in dialog mode only: on Linux drawn with FLTK in a module that is
//     loaded only then (window_module.h), on Windows a Win32 window (window_win32.h). The program
//     hands its maker to TForm1.
//
// Order of events in Run():
//   1. OnShow, before anything appears on the screen; the controls already exist, so the handler
//      can fill them. If the handler calls Close() (a batch run), OnClose runs inside that call and
//      Run() returns as soon as OnShow has returned: the window never appears.
//   2. Otherwise the window appears and the event loop runs until the window closes.
// Every way of closing (Close() from OK or Cancel, Escape, the title bar, the system menu) runs
// OnClose exactly once, before the window disappears; Run() then returns.
// Everything happens on the calling thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dialog {

class RadioButton {
 public:
  virtual ~RadioButton() = default;
  virtual bool Checked() const = 0;
  // Checking one radio button unchecks the others of its panel.
  virtual void SetChecked(bool checked) = 0;
};

// A drop-down list that only allows choosing one of its items.
class ComboBox {
 public:
  virtual ~ComboBox() = default;
  virtual void ClearItems() = 0;
  virtual void AddItem(std::u16string_view caption) = 0;
  virtual int32_t ItemCount() const = 0;
  // The selected item, -1 when none is selected.
  virtual int32_t ItemIndex() const = 0;
  // An index outside 0 .. ItemCount() - 1 leaves the list without a selection.
  virtual void SetItemIndex(int32_t index) = 0;
};

// A single-line edit. A program-set text may be longer than what the user can type.
class Edit {
 public:
  virtual ~Edit() = default;
  virtual std::u16string Text() const = 0;
  virtual void SetText(std::u16string_view text) = 0;
};

class Label {
 public:
  virtual ~Label() = default;
  virtual std::u16string Text() const = 0;
  virtual void SetText(std::u16string_view text) = 0;
};

// What the preview panel draws, in the panel's own pixels at 96 DPI: origin at its top left
// corner, y down. The window scales it with its resolution. Arcs come already cut into short
// straight pieces, so a panel only draws polylines and text.
struct PreviewPoint {
  double x = 0.0;
  double y = 0.0;
};
using PreviewPolyline = std::vector<PreviewPoint>;

struct PreviewPicture {
  std::vector<PreviewPolyline> guide;  // the sample path itself, drawn thin and light
  std::vector<PreviewPolyline> lines;  // what the pattern draws along it
  std::vector<std::u16string> notes;   // lines of small text at the panel's bottom
};

// The panel beside the rows that shows what the current row would draw. The window keeps its own
// copy of the picture (a window in a separately loaded module must not hold the caller's memory).
class PreviewPanel {
 public:
  virtual ~PreviewPanel() = default;
  virtual void SetPicture(const PreviewPicture& picture) = 0;
  virtual PreviewPicture Picture() const = 0;
};

// What the window reports to its owner (TForm1).
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void OnShow() = 0;    // the show event
  virtual void OnClose() = 0;   // the close event, whatever caused the close
  virtual void OnOk() = 0;      // Button1 pressed, or Enter
  virtual void OnCancel() = 0;  // Button2 pressed, or Escape
  // The user changed a list's selection or an edit's text, checked a radio button, or moved the
  // keyboard focus to another control. Nothing is stored until OK.
  virtual void OnInputChanged() {}
};

class Window {
 public:
  virtual ~Window() = default;

  // The normal (not minimised) position of the window's outer frame, in screen pixels.
  virtual int32_t Left() const = 0;
  virtual int32_t Top() const = 0;
  // Used as given, even off the screen.
  virtual void MoveTo(int32_t left, int32_t top) = 0;

  virtual bool Minimized() const = 0;
  virtual void SetMinimized(bool minimized) = 0;

  // Whether the window is a real one on a screen. A window layer that could not make one (no
  // display, no dialog module) hands out the window without a display instead, which says no.
  virtual bool OnScreen() const { return true; }

  // Shows the window and runs its event loop until it closes (see the order above).
  virtual void Run() = 0;
  // Runs OnClose at once (only the first time) and ends the event loop.
  virtual void Close() = 0;

  // Child controls by name (description.h): "RadioButton1", "ComboBox1", "Edit1", "Edit2" and so
  // on for every row, "Label1", "LabelU", "LabelM". nullptr when there is no such control; the
  // pointer stays valid as long as the window.
  virtual RadioButton* FindRadioButton(std::u16string_view name) = 0;
  virtual ComboBox* FindComboBox(std::u16string_view name) = 0;
  virtual Edit* FindEdit(std::u16string_view name) = 0;
  virtual Label* FindLabel(std::u16string_view name) = 0;
  // "Preview"; nullptr for a window without a preview panel.
  virtual PreviewPanel* FindPreviewPanel(std::u16string_view /*name*/) { return nullptr; }

  // The name of the control that has the keyboard focus (as the Find functions take it), or an
  // empty text when none of the named controls has it.
  virtual std::u16string FocusedControl() const { return {}; }
};

// A window that needs no display: position, state and every control of the dialog are kept in
// memory, Run() never waits (it closes the window after OnShow unless OnShow already did).
// It has a preview panel that keeps its picture, and a keyboard focus that only
// SetHeadlessFocus moves.
std::unique_ptr<Window> CreateHeadlessWindow(WindowEvents& events);

// Gives the keyboard focus of a window made by CreateHeadlessWindow to the named control (an
// empty name: to none), as a person's click would, without any event. Other windows are left as
// they are.
void SetHeadlessFocus(Window& window, std::u16string_view name);

}  // namespace dialog
