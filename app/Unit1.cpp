#include "Unit1.h"

#include <utility>

#include "dialog_logic.h"
#include "program_path.h"

std::u16string ExeDir;

namespace {
constexpr std::u16string_view kExchangeFileName = u"JWC_TEMP.TXT";
}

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
  if (!window_) window_ = platform::CreateHeadlessWindow(*this);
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
  if (platform::Label* labelM = window_->FindLabel(u"LabelM")) labelM->SetText(u"");
  OKflag = false;
  JG = std::make_unique<TJGdata>();
  JG->OpenTempFile(ExchangeFile());
  JG->S_Init();

  switch (RunModeFromArguments(args_)) {
    case TRunMode::OneSegment:
      RunBatch(1);
      break;
    case TRunMode::Polyline:
      RunBatch(98);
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
}

void TForm1::FormClose() {
  JG.reset();
  SaveDatFile();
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
