#include "app/Unit1.h"

#include <cstdio>
#include <utility>

#include "app/exchange_file_name.h"
#include "app/settings_file.h"
#include "dialog/description.h"
#include "dialog/dialog_logic.h"
#include "dialog/preview.h"
#include "generator/segment_limit.h"
#include "platform/program_path.h"
#include "platform/textfile.h"
#include "support/MyFunc.h"

std::u16string ExeDir;

TRunMode RunModeFromArguments(const std::vector<std::u16string>& args) {
  if (args.empty()) return TRunMode::Dialog;
  if (args.front() == u"1") return TRunMode::OneSegment;
  if (args.front() == u"2") return TRunMode::Polyline;
  return TRunMode::Dialog;
}

int32_t DrawPresetFromArguments(const std::vector<std::u16string>& args) {
  if (args.size() < 2 || RunModeFromArguments(args) == TRunMode::Dialog) return 0;
  for (int32_t k = 1; k <= kPresetCount; ++k) {
    if (args[1] == IntToText(k)) return k;
  }
  return 0;
}

bool ChooserFromArguments(const std::vector<std::u16string>& args) {
  return args.size() >= 2 && RunModeFromArguments(args) != TRunMode::Dialog && args[1] == u"choose";
}

std::u16string ChooserTitle() {
  return std::u16string(kApplicationTitle) + u" \u2014 作図";
}

TForm1::TForm1(std::u16string programPath, std::vector<std::u16string> args,
               TDialogWindowFactory makeDialogWindow, THeadlessWindowFactory makeHeadlessWindow)
    : programPath_(std::move(programPath)),
      args_(std::move(args)),
      makeDialogWindow_(std::move(makeDialogWindow)),
      makeHeadlessWindow_(std::move(makeHeadlessWindow)),
      chooser_(ChooserFromArguments(args_)) {}

TForm1::~TForm1() = default;

void TForm1::Run() {
  // Only dialog mode and the chooser may touch the real window layer: a batch run must work
  // without a display.
  if (chooser_ && makeDialogWindow_) {
    window_ = makeDialogWindow_(*this, ChooserTitle());
  } else if (RunModeFromArguments(args_) == TRunMode::Dialog && makeDialogWindow_) {
    window_ = makeDialogWindow_(*this, kApplicationTitle);
  }
  if (!window_) {
    window_ =
        makeHeadlessWindow_ ? makeHeadlessWindow_(*this) : dialog::CreateHeadlessWindow(*this);
  }
  window_->Run();
}

// The exchange file beside the program. When the system could not tell where the program lives,
// there is no such file: a path relative to wherever the program was started from would read and
// overwrite some other folder's files, while the host waits on the request it wrote.
std::u16string TForm1::ExchangeFile() const {
  if (programPath_.empty()) return {};
  return ExeDir + std::u16string(kExchangeFileName);
}

void TForm1::FormShow() {
  ExeDir = FolderOf(programPath_);
  DatFile = programPath_.empty() ? std::u16string() : ChangeExtension(programPath_, u".dat");
  OpenDatFile();
  if (dialog::Label* labelM = window_->FindLabel(dialog::kLabelMName)) labelM->SetText(u"");
  OKflag = false;
  JG = std::make_unique<TJGdata>();
  JG->OpenTempFile(ExchangeFile());
  JG->S_Init();

  if (chooser_) {
    ShowChooser();
  } else if (RunModeFromArguments(args_) == TRunMode::Dialog) {
    ShowDialog();
  } else {
    RunBatch(SegmentLimit());
  }
}

int32_t TForm1::SegmentLimit() const {
  return RunModeFromArguments(args_) == TRunMode::OneSegment ? 1 : kMaxSegments;
}

void TForm1::RunBatch(int32_t SegmentLimit) {
  window_->SetMinimized(true);
  WriteReply(SegmentLimit);
  JG->SaveTempFile(ExchangeFile());
  window_->Close();  // runs FormClose at once
}

void TForm1::WriteReply(int32_t SegmentLimit) {
  // A request too large to load in full is answered with "hq" alone: the host's context and a
  // drawing from what was read would pass for the reply it asked for.
  if (JG->LoadCutShort()) return;
  if (JG->Zusun) JG->SendMem(u"bz");
  // S_Init forced every attribute command, so the host gets its own context back first.
  JG->S_LGrp(JG->CurLGrp);
  JG->S_Lay(JG->CurLay);
  JG->S_Col(JG->CurCol, 0);
  JG->S_Ltp(JG->CurLtp, 0);
  JG->S_Wid(JG->CurWid);
  DrawSpecialLine(SegmentLimit);
}

void TForm1::ShowDialog() {
  ShowPresetDialog(*window_, presets, JG->Zusun);
  UpdatePreview();
}

void TForm1::ShowChooser() {
  if (!window_->OnScreen()) {
    // Nobody can choose, and drawing the checked preset instead would draw what nobody chose.
    std::fputs("specline: no preset chooser without a display; nothing is drawn\n", stderr);
    JG->SaveTempFile(ExchangeFile());  // the empty reply
    chooserReplyWritten_ = true;
    keepDatFile_ = true;
    window_->Close();
    return;
  }
  chooserRequest_ = BuildChooserRequest(*JG, SegmentLimit());
  ShowPresetDialog(*window_, presets, JG->Zusun);
  UpdatePreview();
}

// The preview draws on an exchange object of its own: JG holds the host's request, which only a
// batch run draws on.
void TForm1::UpdatePreview() {
  if (!window_) return;
  // In the chooser the row moved to becomes the checked one: what the panel shows is what OK
  // draws.
  const int32_t checked = chooser_ ? CheckFocusedPresetRow(*window_) : 0;
  dialog::PreviewPanel* panel = window_->FindPreviewPanel(dialog::kPreviewName);
  if (panel == nullptr) return;
  if (chooser_) {
    const PresetRowInput input = ReadPresetRow(*window_, checked);
    panel->SetPicture(BuildChooserPicture(chooserRequest_, checked != 0 ? &input : nullptr,
                                          dialog::kPreviewWidth, dialog::kPreviewHeight));
    return;
  }
  const int32_t row = CurrentPresetRow(*window_);
  if (row == 0) {
    panel->SetPicture({});
    return;
  }
  panel->SetPicture(BuildPreviewPicture(ReadPresetRow(*window_, row), dialog::kPreviewWidth,
                                        dialog::kPreviewHeight));
}

void TForm1::FormClose() {
  // A chooser closed without OK answers with the empty reply: the host draws nothing.
  if (chooser_ && !chooserReplyWritten_ && JG) {
    JG->SaveTempFile(ExchangeFile());
    chooserReplyWritten_ = true;
  }
  JG.reset();
  if (!keepDatFile_) SaveDatFile();
}

void TForm1::OpenDatFile() {
  // A missing or unreadable file leaves the defaults.
  loadedDatFile_ = ReadDatFile(DatFile);
  presets = loadedDatFile_.settings.presets;
  Window()->MoveTo(loadedDatFile_.settings.left, loadedDatFile_.settings.top);
}

void TForm1::SaveDatFile() {
  // A settings file this run could not read may still hold its user's presets (a file only its
  // owner's other account may read, say); writing the defaults over it would lose them.
  if (loadedDatFile_.state == TDatFileState::Unreadable) return;
  const dialog::Window& window = *Window();
  if (!OKflag) {
    // Only OK stores presets; every other close writes back those this run loaded. Another run
    // (a second dialog, a batch run of the host) may have stored its user's OK meanwhile, and that
    // must stand. So the file is read again first. When it holds other presets now, a batch run
    // leaves it as it is, and the dialog keeps those presets with its own window position. When
    // it has gone since the start or can no longer be read, someone else changed it too and
    // nothing can be taken from it: it is left alone, as a file this run could not read at the
    // start is; the run loses no more than its window position.
    // Another run may still store its OK between this read and the rename of the save below; the
    // runs share no lock, and that short gap is accepted.
    const TDatFileRead now = ReadDatFile(DatFile);
    if (PresetsChangedSince(loadedDatFile_, now)) {
      // The chooser is a dialog in this: its window has a position of its own to keep.
      if (RunModeFromArguments(args_) != TRunMode::Dialog && !chooser_) return;
      if (now.state != TDatFileState::Read) return;
      presets = now.settings.presets;
    }
  }
  const TSettings settings{.left = window.Left(), .top = window.Top(), .presets = presets};
  // A settings file that cannot be replaced (write-protected by its user, a full disk) is kept
  // as it is: the save never tears it, so it still holds the presets of an earlier run, which
  // deleting it would lose.
  platform::SaveTextLines(DatFile, SettingsToLines(settings), true);
}

void TForm1::Button1Click() {
  StorePresetRows(*window_, presets);
  OKflag = true;
  if (chooser_ && JG && !chooserReplyWritten_) {
    // The reply of "1" or "2" with the presets just stored.
    WriteReply(SegmentLimit());
    JG->SaveTempFile(ExchangeFile());
    chooserReplyWritten_ = true;
  }
  window_->Close();
}

void TForm1::Button2Click() {
  OKflag = false;
  window_->Close();
}

void TForm1::DrawSpecialLine(int32_t SegmentLimit) {
  if (!JG) return;
  // A preset named on the command line is drawn once; the checked one stays what is stored.
  TPresets drawn = presets;
  if (const int32_t named = DrawPresetFromArguments(args_); named != 0) drawn.no = named;
  ::DrawSpecialLine(*JG, drawn, SegmentLimit);
}
