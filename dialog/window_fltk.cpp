// The preset dialog as a real window on Linux, drawn with FLTK. It is built as the module
// specline-dialog.so, which the program loads only in dialog mode (window_module.h).
//
// Only dialog mode comes here: the display is opened when the dialog is created, never in a batch
// run. Where no X server can be reached the dialog falls back to the window without a display, so
// dialog mode still ends normally (and still saves the settings file), with one line on standard
// error saying why no dialog appeared.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dialog/control_lookup.h"
#include "dialog/description.h"
#include "dialog/window.h"
#include "dialog/window_module.h"
#include "platform/unicode.h"
#include "platform/x_display_probe.h"

namespace dialog {
namespace {

// The program's services, handed over when the module makes its first window.
DialogModuleHost programHost{};

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  platform::detail::AppendUtf8Encoded(text, out);
  return out;
}

std::u16string FromUtf8(const char* text) {
  std::u16string out;
  if (text != nullptr) platform::detail::AppendUtf8Decoded(text, true, out);
  return out;
}

// A menu item's text is a path for FLTK: "/" would open a submenu, "&" and "_" mean a shortcut
// and a divider. The captions are plain text, so those characters are escaped.
std::string MenuItemText(std::u16string_view caption) {
  std::string escaped;
  for (char c : ToUtf8(caption)) {
    if (c == '/' || c == '\\' || c == '&' || c == '_') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

class FltkRadioButton final : public RadioButton {
 public:
  explicit FltkRadioButton(Fl_Round_Button* button) : button_(button) {}
  bool Checked() const override { return button_->value() != 0; }
  void SetChecked(bool checked) override {
    if (checked) {
      button_->setonly();  // unchecks the other radio buttons of the panel
    } else {
      button_->value(0);
    }
  }

 private:
  Fl_Round_Button* button_;
};

class FltkComboBox final : public ComboBox {
 public:
  explicit FltkComboBox(Fl_Choice* choice) : choice_(choice) {}
  void ClearItems() override {
    choice_->clear();
    choice_->value(static_cast<const Fl_Menu_Item*>(nullptr));
  }
  void AddItem(std::u16string_view caption) override {
    choice_->add(MenuItemText(caption).c_str());
    // FLTK selects the first item it gets; a list here starts without a selection.
    if (choice_->size() == 2) choice_->value(static_cast<const Fl_Menu_Item*>(nullptr));
  }
  int32_t ItemCount() const override {
    int size = choice_->size();  // counts the terminating item too
    return size > 0 ? size - 1 : 0;
  }
  int32_t ItemIndex() const override { return choice_->value(); }
  void SetItemIndex(int32_t index) override {
    if (index >= 0 && index < ItemCount()) {
      choice_->value(index);
    } else {
      choice_->value(static_cast<const Fl_Menu_Item*>(nullptr));
    }
    choice_->redraw();
  }

 private:
  Fl_Choice* choice_;
};

class FltkEdit final : public Edit {
 public:
  explicit FltkEdit(Fl_Input* input) : input_(input) {}
  std::u16string Text() const override { return FromUtf8(input_->value()); }
  // value() does not apply maximum_size(): the program may set longer texts than can be typed.
  void SetText(std::u16string_view text) override { input_->value(ToUtf8(text).c_str()); }
  Fl_Widget* Widget() const { return input_; }

 private:
  Fl_Input* input_;
};

class FltkLabel final : public Label {
 public:
  explicit FltkLabel(Fl_Box* box) : box_(box) {}
  std::u16string Text() const override { return FromUtf8(box_->label()); }
  void SetText(std::u16string_view text) override {
    box_->copy_label(ToUtf8(text).c_str());
    box_->redraw();
  }

 private:
  Fl_Box* box_;
};

// FLTK 1.3 does not scale with the screen's resolution, so the dialog does: by Xft.dpi / 96 when
// the X resources set Xft.dpi (as desktops do for a screen of high resolution), else 1.
double ScreenScale(Display* display) {
  const char* dpi = XGetDefault(display, "Xft", "dpi");
  if (dpi == nullptr) return 1.0;
  char* end = nullptr;
  const double value = std::strtod(dpi, &end);
  if (end == dpi || !std::isfinite(value) || value < 48.0 || value > 960.0) return 1.0;
  return value / 96.0;
}

Fl_Color Colour(Rgb rgb) {
  return fl_rgb_color(rgb.red, rgb.green, rgb.blue);
}

// The preview panel, drawn in the look description.h gives: the field in its frame, the sample
// path and what the pattern draws along it, the notes in small text at the bottom.
class PreviewBox final : public Fl_Widget {
 public:
  PreviewBox(int x, int y, int w, int h, double scale) : Fl_Widget(x, y, w, h), scale_(scale) {}

  void SetPicture(const PreviewPicture& picture) {
    picture_ = picture;
    redraw();
  }
  const PreviewPicture& Picture() const { return picture_; }

 protected:
  void draw() override {
    fl_push_clip(x(), y(), w(), h());
    fl_color(Colour(kPreviewFieldColour));
    fl_rectf(x(), y(), w(), h());
    const int lineWidth = std::max(1, Px(kPreviewLineWidth));
    DrawPolylines(picture_.guide, Colour(kPreviewGuideColour), lineWidth);
    DrawPolylines(picture_.lines, Colour(kPreviewLineColour), lineWidth);
    fl_line_style(0);

    const int noteLine = Px(kPreviewNoteLine);
    const int left = x() + Px(kPreviewNoteMargin);
    fl_font(FL_HELVETICA, Px(kPreviewNotePixels));
    fl_color(Colour(kPreviewNoteColour));
    const int count = static_cast<int>(picture_.notes.size());
    for (int i = 0; i < count; ++i) {
      const int top = y() + h() - (count - i) * noteLine - Px(kPreviewNoteBottom);
      fl_draw(ToUtf8(picture_.notes[static_cast<size_t>(i)]).c_str(), left, top,
              w() - 2 * (left - x()), noteLine, FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
    }
    fl_color(Colour(kPreviewBorderColour));
    fl_line_style(FL_SOLID, 1);
    fl_rect(x(), y(), w(), h());
    fl_line_style(0);
    fl_pop_clip();
  }

 private:
  int Px(int value) const { return static_cast<int>(std::lround(value * scale_)); }

  void DrawPolylines(const std::vector<PreviewPolyline>& polylines, Fl_Color color, int width) {
    fl_color(color);
    fl_line_style(FL_SOLID | FL_CAP_ROUND | FL_JOIN_ROUND, width);
    for (const PreviewPolyline& polyline : polylines) {
      fl_begin_line();
      for (const PreviewPoint& p : polyline) {
        fl_vertex(x() + p.x * scale_, y() + p.y * scale_);
      }
      fl_end_line();
    }
  }

  double scale_;
  PreviewPicture picture_;
};

class FltkPreviewPanel final : public PreviewPanel {
 public:
  explicit FltkPreviewPanel(PreviewBox* box) : box_(box) {}
  void SetPicture(const PreviewPicture& picture) override { box_->SetPicture(picture); }
  PreviewPicture Picture() const override { return box_->Picture(); }

 private:
  PreviewBox* box_;
};

// The dialog window takes Enter and Escape before any control does, as a dialog's default and
// cancel buttons do, wherever the mouse happens to be.
class DialogWindow final : public Fl_Double_Window {
 public:
  DialogWindow(int width, int height, Fl_Widget* defaultButton, Fl_Widget* cancelButton)
      : Fl_Double_Window(width, height), default_(defaultButton), cancel_(cancelButton) {}
  void SetButtons(Fl_Widget* defaultButton, Fl_Widget* cancelButton) {
    default_ = defaultButton;
    cancel_ = cancelButton;
  }
  int handle(int event) override {
    if (event == FL_KEYBOARD && Fl::event_state(FL_ALT | FL_CTRL | FL_META) == 0) {
      const int key = Fl::event_key();
      if ((key == FL_Enter || key == FL_KP_Enter) && default_ != nullptr) {
        default_->do_callback();
        return 1;
      }
      if (key == FL_Escape && cancel_ != nullptr) {
        cancel_->do_callback();
        return 1;
      }
    }
    return Fl_Double_Window::handle(event);
  }

 private:
  Fl_Widget* default_;
  Fl_Widget* cancel_;
};

// The program's icon: a double line with a zigzag on the dialog's green.
std::unique_ptr<Fl_RGB_Image> MakeIcon(std::vector<unsigned char>& pixels) {
  constexpr int kSize = 32;
  pixels.assign(kSize * kSize * 3, 0);
  auto put = [&](int x, int y, unsigned char r, unsigned char g, unsigned char b) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
    unsigned char* p = &pixels[static_cast<size_t>((y * kSize + x) * 3)];
    p[0] = r;
    p[1] = g;
    p[2] = b;
  };
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      put(x, y, kDialogColour.red, kDialogColour.green, kDialogColour.blue);
    }
  }
  for (int x = 3; x < kSize - 3; ++x) {
    put(x, 8, 0, 0, 128);
    put(x, 12, 0, 0, 128);
    int tooth = (x - 3) % 8;
    put(x, 20 + (tooth < 4 ? tooth : 8 - tooth), 160, 0, 0);
  }
  return std::make_unique<Fl_RGB_Image>(pixels.data(), kSize, kSize, 3);
}

class FltkWindow final : public Window {
 public:
  FltkWindow(WindowEvents& events, std::u16string_view caption, double scale)
      : events_(events), scale_(scale) {
    Fl::disable_im();  // pitches and widths are typed in half-width digits
    Fl::scheme("gtk+");
    // The dialog's font at 13 pixels (at 96 DPI); fontconfig brings the nearest font that shows
    // Japanese.
    Fl::set_font(FL_HELVETICA, kDialogFontFltk);
    FL_NORMAL_SIZE = Px(kDialogFontPixels);
    const Fl_Color background = Colour(kDialogColour);

    window_ = std::make_unique<DialogWindow>(Px(kClientWidth), Px(kClientHeight), nullptr, nullptr);
    window_->copy_label(ToUtf8(caption).c_str());
    window_->color(background);
    window_->callback(&FltkWindow::OnWindowCallback, this);
    icon_ = MakeIcon(iconPixels_);
    window_->icon(icon_.get());

    // Panel1 holds the rows; created first so that the keyboard order runs row by row, then to
    // the buttons of Panel2.
    auto* panel1 = new Fl_Group(0, 0, Px(kClientWidth), Px(kPanel1Height));
    panel1->color(background);
    panel1->box(FL_FLAT_BOX);
    label1_ = MakeLabel(kLabel1Left, 0, kLabel1Caption);
    labelU_ = MakeLabel(kLabelULeft, 0, u"");
    for (int row = 1; row <= kRowCount; ++row) {
      const int top = RowTop(row);
      auto* radio = new Fl_Round_Button(Px(kRadioLeft), Px(top), Px(kRadioWidth), Px(kRadioHeight));
      radio->type(FL_RADIO_BUTTON);
      radio->copy_label(ToUtf8(kRadioCaption).c_str());
      radio->color(background);
      radio->callback(&FltkWindow::OnInputCallback, this);
      radios_.push_back(std::make_unique<FltkRadioButton>(radio));

      auto* choice = new Fl_Choice(Px(kComboLeft), Px(top), Px(kComboWidth), Px(kControlHeight));
      choice->callback(&FltkWindow::OnInputCallback, this);
      choices_.push_back(std::make_unique<FltkComboBox>(choice));

      for (int left : {kPitchLeft, kWidthLeft}) {
        auto* input = new Fl_Input(Px(left), Px(top), Px(kEditWidth), Px(kControlHeight));
        input->maximum_size(kEditMaxChars);
        // every keystroke that changes the text, not only Enter or leaving the field
        input->when(FL_WHEN_CHANGED);
        input->callback(&FltkWindow::OnInputCallback, this);
        edits_.push_back(std::make_unique<FltkEdit>(input));
      }
      named_.push_back({radio, RadioButtonName(row)});
      named_.push_back({choice, ComboBoxName(row)});
      named_.push_back({edits_[edits_.size() - 2]->Widget(), EditName(PitchEdit(row))});
      named_.push_back({edits_.back()->Widget(), EditName(WidthEdit(row))});
    }
    auto* previewBox = new PreviewBox(Px(kPreviewLeft), Px(kPreviewTop), Px(kPreviewWidth),
                                      Px(kPreviewHeight), scale_);
    preview_ = std::make_unique<FltkPreviewPanel>(previewBox);
    auto* messageBox =
        new Fl_Box(0, Px(kPanel1Height - kLabelHeight), Px(kClientWidth), Px(kLabelHeight));
    messageBox->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE);
    labelM_ = std::make_unique<FltkLabel>(messageBox);
    panel1->end();

    auto* panel2 = new Fl_Group(0, Px(kPanel1Height), Px(kClientWidth), Px(kPanel2Height));
    panel2->color(background);
    panel2->box(FL_FLAT_BOX);
    okButton_ = new Fl_Return_Button(Px(kOkLeft), Px(kPanel1Height + kButtonTop), Px(kOkWidth),
                                     Px(kButtonHeight));
    okButton_->copy_label(ToUtf8(kOkCaption).c_str());
    okButton_->callback(&FltkWindow::OnOkCallback, this);
    auto* cancel = new Fl_Button(Px(kCancelLeft), Px(kPanel1Height + kButtonTop), Px(kCancelWidth),
                                 Px(kButtonHeight));
    cancel->copy_label(ToUtf8(kCancelCaption).c_str());
    cancel->callback(&FltkWindow::OnCancelCallback, this);
    panel2->end();
    window_->SetButtons(okButton_, cancel);

    window_->resizable(panel1);
    window_->end();
    programHost.setEscapeQuery([] { return Fl::get_key(FL_Escape) != 0; });
    // A move of the keyboard focus has no callback of its own: looked at before every wait.
    Fl::add_check(&FltkWindow::OnCheckFocus, this);
  }

  ~FltkWindow() override {
    Fl::remove_check(&FltkWindow::OnCheckFocus, this);
    programHost.setEscapeQuery({});
  }

  int32_t Left() const override { return window_->x(); }
  int32_t Top() const override { return window_->y(); }
  void MoveTo(int32_t left, int32_t top) override { window_->position(left, top); }
  bool Minimized() const override { return minimized_; }
  void SetMinimized(bool minimized) override {
    minimized_ = minimized;
    if (!window_->shown()) return;
    if (minimized) {
      window_->iconize();
    } else {
      window_->show();
    }
  }

  void Run() override {
    if (shown_) return;
    shown_ = true;
    events_.OnShow();
    if (closed_) return;
    window_->show();
    if (minimized_) window_->iconize();
    while (!closed_ && window_->shown()) Fl::wait();
    Close();  // the window went away some other way: still a close
  }

  void Close() override {
    if (closed_) return;
    closed_ = true;
    events_.OnClose();
    window_->hide();
    Fl::flush();
  }

  RadioButton* FindRadioButton(std::u16string_view name) override {
    return NumberedControl(radios_, RadioButtonRow(name));
  }
  ComboBox* FindComboBox(std::u16string_view name) override {
    return NumberedControl(choices_, ComboBoxRow(name));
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
    const Fl_Widget* focus = Fl::focus();
    for (const NamedWidget& named : named_) {
      if (named.widget == focus) return named.name;
    }
    return {};
  }

 private:
  struct NamedWidget {
    const Fl_Widget* widget;
    std::u16string name;
  };

  // A layout number (pixels at 96 DPI) on this screen.
  int Px(int value) const { return static_cast<int>(std::lround(value * scale_)); }

  std::unique_ptr<FltkLabel> MakeLabel(int left, int top, std::u16string_view text) {
    auto* box = new Fl_Box(Px(left), Px(top), Px(kLabelWidth), Px(kLabelHeight));
    box->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    auto label = std::make_unique<FltkLabel>(box);
    label->SetText(text);
    return label;
  }

  // The title bar's close button (Escape is taken by the window before it could come here).
  static void OnWindowCallback(Fl_Widget*, void* self) { static_cast<FltkWindow*>(self)->Close(); }
  static void OnOkCallback(Fl_Widget*, void* self) {
    static_cast<FltkWindow*>(self)->events_.OnOk();
  }
  static void OnCancelCallback(Fl_Widget*, void* self) {
    static_cast<FltkWindow*>(self)->events_.OnCancel();
  }
  // A list's selection, an edit's text or a radio button changed by the user.
  static void OnInputCallback(Fl_Widget*, void* self) {
    auto* window = static_cast<FltkWindow*>(self);
    if (window->shown_ && !window->closed_) window->events_.OnInputChanged();
  }
  static void OnCheckFocus(void* self) {
    auto* window = static_cast<FltkWindow*>(self);
    const Fl_Widget* focus = Fl::focus();
    if (focus == window->lastFocus_) return;
    window->lastFocus_ = focus;
    if (window->shown_ && !window->closed_) window->events_.OnInputChanged();
  }

  WindowEvents& events_;
  double scale_;
  std::unique_ptr<DialogWindow> window_;
  std::vector<unsigned char> iconPixels_;
  std::unique_ptr<Fl_RGB_Image> icon_;
  std::vector<std::unique_ptr<FltkRadioButton>> radios_;
  std::vector<std::unique_ptr<FltkComboBox>> choices_;
  std::vector<std::unique_ptr<FltkEdit>> edits_;
  std::unique_ptr<FltkLabel> label1_, labelU_, labelM_;
  std::unique_ptr<FltkPreviewPanel> preview_;
  std::vector<NamedWidget> named_;  // the rows' controls under their names
  const Fl_Widget* lastFocus_ = nullptr;
  Fl_Return_Button* okButton_ = nullptr;
  bool shown_ = false;
  bool closed_ = false;
  bool minimized_ = false;
};

// A busy X server now and then refuses a connection that it accepts a moment later, so a refused
// display is tried again for about two seconds before the dialog is given up. Each try asks the
// server first (Xlib itself would wait for ever on one that accepts and never answers), and a
// silent one is given up once five seconds have passed since the first try.
struct OpenedDisplay {
  Display* display = nullptr;
  bool silent = false;  // no display: the server accepted the connection but never answered
};

OpenedDisplay OpenDisplayPatiently(const char* name) {
  using namespace std::chrono_literals;
  const auto start = std::chrono::steady_clock::now();
  const auto retryEnd = start + 2s;
  const auto answerEnd = start + 5s;
  for (;;) {
    const platform::DisplayAnswer answer = platform::ProbeXDisplay(name, answerEnd);
    if (answer == platform::DisplayAnswer::Silent) return {nullptr, true};
    if (answer != platform::DisplayAnswer::Refused) {
      if (Display* display = XOpenDisplay(nullptr)) return {display, false};
    }
    if (std::chrono::steady_clock::now() >= retryEnd) return {};
    std::this_thread::sleep_for(100ms);
  }
}

// Exit code and files are the same with or without the dialog, so this line is the only sign.
void ReportNoDialog(const std::string& reason) {
  std::fprintf(stderr, "specline: the preset dialog is not shown: %s\n", reason.c_str());
}

std::unique_ptr<Window> CreateFltkDialogWindow(WindowEvents& events, std::u16string_view caption) {
  // FLTK ends the process when it cannot open its display, so the display is opened here first
  // and handed over; without one, dialog mode gets the window without a display.
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    ReportNoDialog("DISPLAY is not set");
    return programHost.createHeadlessWindow(events);
  }
  const OpenedDisplay opened = OpenDisplayPatiently(name);
  if (opened.display == nullptr) {
    ReportNoDialog(opened.silent ? "the X display \"" + std::string(name) + "\" does not answer"
                                 : "cannot open the X display \"" + std::string(name) + "\"");
    return programHost.createHeadlessWindow(events);
  }
  fl_open_display(opened.display);
  return std::make_unique<FltkWindow>(events, caption, ScreenScale(opened.display));
}

}  // namespace
}  // namespace dialog

// The only symbol the module exports (everything else is hidden).
extern "C" __attribute__((visibility("default"))) std::unique_ptr<dialog::Window>
specline_create_dialog_window(const dialog::DialogModuleHost& host, dialog::WindowEvents& events,
                              std::u16string_view caption) {
  dialog::programHost = host;
  return dialog::CreateFltkDialogWindow(events, caption);
}
