// Unit1: the main window TForm1, which drives one run of the program.
//
// The host writes JWC_TEMP.TXT beside the program and starts it. FormShow loads the settings
// file and the exchange file; with the first argument "1" or "2" it draws the chosen preset along
// the picked path, writes the commands back over JWC_TEMP.TXT and closes the window at once;
// otherwise it fills the preset dialog and leaves JWC_TEMP.TXT alone. Every close saves the
// settings file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings_file.h"
#include "dialog/chooser_preview.h"
#include "dialog/window.h"
#include "exchange/JwwGaibu.h"
#include "generator/SpecialLine.h"

// The program's folder, with its trailing separator; set by FormShow.
extern std::u16string ExeDir;

// The application title, also the window's caption.
inline constexpr std::u16string_view kApplicationTitle = u"Tavo\uFF0D線の作図\uFF12";

enum class TRunMode { Dialog, OneSegment, Polyline };

// The first argument, compared as exact text: "1" and "2" are batch runs, anything else (or no
// argument) shows the dialog.
TRunMode RunModeFromArguments(const std::vector<std::u16string>& args);

// The preset a batch run draws instead of the checked one: the second argument when it is
// exactly the number of a preset, "1" to kPresetCount written plainly (the host's external
// command "specline 2 5" draws preset 5 whatever is checked); 0 otherwise, and then the checked
// preset is drawn. Any other second argument ("05", " 3", one past the last) is ignored, as every
// argument after the first used to be.
int32_t DrawPresetFromArguments(const std::vector<std::u16string>& args);

// "1 choose" and "2 choose": the chooser, the preset dialog opened on the request's picked path.
// OK stores the presets and draws the checked one as "1" or "2" would; any other close writes
// the empty reply, so the host's drawing stays as it was.
bool ChooserFromArguments(const std::vector<std::u16string>& args);

// The chooser's caption: the application title, and that OK draws.
std::u16string ChooserTitle();

// Makes the real dialog window (the program passes the platform's, a test its own); when empty,
// dialog mode gets the window without a display.
using TDialogWindowFactory =
    std::function<std::unique_ptr<dialog::Window>(dialog::WindowEvents&, std::u16string_view)>;

// Makes the window without a display that batch runs get (and dialog mode without a real
// dialog). The program leaves it empty for the platform's headless window; a test passes one that
// acts between the show and the close.
using THeadlessWindowFactory =
    std::function<std::unique_ptr<dialog::Window>(dialog::WindowEvents&)>;

class TForm1 final : private dialog::WindowEvents {
 public:
  // programPath: full path of the running program's file; args: the arguments after the
  // program's name.
  TForm1(std::u16string programPath, std::vector<std::u16string> args,
         TDialogWindowFactory makeDialogWindow,
         THeadlessWindowFactory makeHeadlessWindow = nullptr);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Creates the window and runs it until it closes. Batch runs get a window without a display.
  void Run();

  std::u16string DatFile;  // the settings file: the program's path with ".dat"
  bool OKflag = false;     // the dialog was left with OK

  // The presets, in the form the generator takes; no, ltyp, pit and wid name its parts.
  TPresets presets;
  int32_t& no = presets.no;                   // chosen preset, 1..kPresetCount
  PresetArray<int32_t>& ltyp = presets.ltyp;  // pattern index of each preset, -1 for none
  PresetArray<double>& pit = presets.pit;     // pitch of each preset
  PresetArray<double>& wid = presets.wid;     // width of each preset

  std::unique_ptr<TJGdata> JG;  // the exchange object, from FormShow to FormClose

  void FormShow();
  void FormClose();
  void Button1Click();  // OK: store the rows and close
  void Button2Click();  // Cancel: close, keeping the presets as loaded

  // The settings file beside the program (its layout: settings_file.h). A missing or unreadable
  // file leaves the defaults; a file that could not be read is not written over on close.
  // Another run may share the file: a close without OK first reads it again, and when another run
  // stored other presets meanwhile, a batch run writes nothing and the dialog keeps those presets
  // (with its own window position).
  void OpenDatFile();
  void SaveDatFile();

  // Draws the chosen preset along at most SegmentLimit picked segments: the one named by the
  // second argument, else the checked one. The presets themselves stay as they are.
  void DrawSpecialLine(int32_t SegmentLimit);

  // The window; exists while Run() runs.
  dialog::Window* Window() { return window_.get(); }

 private:
  void OnShow() override { FormShow(); }
  void OnClose() override { FormClose(); }
  void OnOk() override { Button1Click(); }
  void OnCancel() override { Button2Click(); }
  void OnInputChanged() override { UpdatePreview(); }

  // Hands the preview panel (if the window has one) the picture of the current row.
  void UpdatePreview();

  int32_t SegmentLimit() const;
  void RunBatch(int32_t SegmentLimit);
  // The reply of a batch run, into JG's buffer: the host's context, then the drawing.
  void WriteReply(int32_t SegmentLimit);
  void ShowDialog();
  void ShowChooser();
  std::u16string ExchangeFile() const;

  std::u16string programPath_;
  TDatFileRead loadedDatFile_;  // the settings file as OpenDatFile found it
  std::vector<std::u16string> args_;
  TDialogWindowFactory makeDialogWindow_;
  THeadlessWindowFactory makeHeadlessWindow_;
  std::unique_ptr<dialog::Window> window_;
  bool chooser_ = false;
  bool chooserReplyWritten_ = false;  // OK wrote the drawing, or a close wrote the empty reply
  bool keepDatFile_ = false;          // a chooser without a window leaves the settings file alone
  ChooserRequest chooserRequest_;     // the chooser's path and backdrop, built once at show
};
