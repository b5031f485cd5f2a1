#include "app/Unit1.h"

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

TForm1::TForm1(std::u16string programPath, std::vector<std::u16string> args,
               TDialogWindowFactory makeDialogWindow)
    : programPath_(std::move(programPath)),
      args_(std::move(args)),
      makeDialogWindow_(std::move(makeDialogWindow)) {}

TForm1::~TForm1() = default;

void TForm1::Run() {
  // Only dialog mode may touch the real window layer: a batch run must work without a display.
  if (RunModeFromArguments(args_) == TRunMode::Dialog && makeDialogWindow_) {
    window_ = makeDialogWindow_(*this, kApplicationTitle);
  }
  if (!window_) window_ = dialog::CreateHeadlessWindow(*this);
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

  switch (RunModeFromArguments(args_)) {
    case TRunMode::OneSegment:
      RunBatch(1);
      break;
    case TRunMode::Polyline:
      RunBatch(kMaxSegments);
      break;
    case TRunMode::Dialog:
      ShowDialog();
      break;
  }
}

void TForm1::RunBatch(int32_t SegmentLimit) {
  window_->SetMinimized(true);
  if (JG->Zusun) JG->SendMem(u"bz");
  // S_Init forced every attribute command, so the host gets its own context back first.
  JG->S_LGrp(JG->CurLGrp);
  JG->S_Lay(JG->CurLay);
  JG->S_Col(JG->CurCol, 0);
  JG->S_Ltp(JG->CurLtp, 0);
  JG->S_Wid(JG->CurWid);
  DrawSpecialLine(SegmentLimit);
  JG->SaveTempFile(ExchangeFile());
  window_->Close();  // runs FormClose at once
}

void TForm1::ShowDialog() {
  ShowPresetDialog(*window_, presets, JG->Zusun);
  UpdatePreview();
}

// The preview draws on an exchange object of its own: JG holds the host's request, which only a
// batch run draws on.
void TForm1::UpdatePreview() {
  if (!window_) return;
  dialog::PreviewPanel* panel = window_->FindPreviewPanel(dialog::kPreviewName);
  if (panel == nullptr) return;
  const int32_t row = CurrentPresetRow(*window_);
  if (row == 0) {
    panel->SetPicture({});
    return;
  }
  panel->SetPicture(BuildPreviewPicture(ReadPresetRow(*window_, row), dialog::kPreviewWidth,
                                        dialog::kPreviewHeight));
}

void TForm1::FormClose() {
  JG.reset();
  SaveDatFile();
}

void TForm1::OpenDatFile() {
  TSettings settings;  // the defaults, which stand when the file is missing or unreadable
  unreadableDatFile_ = false;
  if (CheckFileExists(DatFile)) {
    const platform::LoadedText file = platform::LoadTextLines(DatFile);
    if (file.ok) {
      settings = SettingsFromLines(file.lines);
    } else {
      unreadableDatFile_ = true;
    }
  }
  presets = settings.presets;
  Window()->MoveTo(settings.left, settings.top);
}

void TForm1::SaveDatFile() {
  // A settings file this run could not read may still hold its user's presets (a file only its
  // owner's other account may read, say); writing the defaults over it would lose them.
  if (unreadableDatFile_) return;
  const dialog::Window& window = *Window();
  const TSettings settings{.left = window.Left(), .top = window.Top(), .presets = presets};
  // A settings file that cannot be replaced (write-protected by its user, a full disk) is kept
  // as it is: the save never tears it, so it still holds the presets of an earlier run, which
  // deleting it would lose.
  platform::SaveTextLines(DatFile, SettingsToLines(settings), true);
}

void TForm1::Button1Click() {
  StorePresetRows(*window_, presets);
  OKflag = true;
  window_->Close();
}

void TForm1::Button2Click() {
  OKflag = false;
  window_->Close();
}

void TForm1::DrawSpecialLine(int32_t SegmentLimit) {
  if (JG) ::DrawSpecialLine(*JG, presets, SegmentLimit);
}
