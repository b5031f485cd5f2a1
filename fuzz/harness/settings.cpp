// The settings file from any bytes, beside a scratch program that is run in dialog mode with a
// window that needs no display: the show handler loads the file and fills the dialog, the close
// handler writes it back.
//
// Checked: the file written back has all its lines in UTF-8 with its mark, each in the number
// form its value takes; a second run on it keeps every value and writes the same bytes.
#include <memory>
#include <vector>

#include "app/Unit1.h"
#include "app/settings_file.h"
#include "dialog/window.h"
#include "fuzz/harness/fuzz_targets.h"
#include "fuzz/harness/support.h"
#include "platform/textfile.h"
#include "support/MyFunc.h"

namespace fuzz {

namespace {

std::unique_ptr<dialog::Window> HeadlessDialog(dialog::WindowEvents& events,
                                                 std::u16string_view /*caption*/) {
  return dialog::CreateHeadlessWindow(events);
}

struct RunResult {
  TPresets presets;
  std::string saved;  // the settings file's bytes after the run
};

RunResult RunDialogMode(const fs::path& program) {
  TForm1 form(program.u16string(), {}, HeadlessDialog);
  form.Run();
  fs::path dat = program;
  dat.replace_extension(".dat");
  return {form.presets, ReadBytes(dat)};
}

bool SamePresets(const TPresets& a, const TPresets& b) {
  // Reals compare as their written text: the first run may hold more digits than it writes.
  if (a.no != b.no || a.ltyp != b.ltyp) return false;
  for (size_t k = 1; k <= static_cast<size_t>(kPresetCount); ++k) {
    if (RealToText(a.pit[k]) != RealToText(b.pit[k])) return false;
    if (RealToText(a.wid[k]) != RealToText(b.wid[k])) return false;
  }
  return true;
}

void CheckSavedFile(const fs::path& dat, Findings& findings) {
  const platform::LoadedText saved = platform::LoadTextLines(dat.u16string());
  findings.Expect(saved.ok, "the settings file was not written");
  if (!saved.ok) return;
  findings.Expect(saved.encoding == platform::TextEncoding::Utf8Bom,
                  "the settings file was not written in UTF-8 with its mark");
  findings.Expect(saved.lines.size() == kSettingsLineCount,
                  "the settings file has " + std::to_string(saved.lines.size()) + " lines");
  for (size_t i = 0; i < saved.lines.size(); ++i) {
    const std::u16string& line = saved.lines[i];
    const size_t n = i + 1;
    const bool isReal = n >= kSettingsFirstPresetLine &&
                        (n - kSettingsFirstPresetLine) % kSettingsLinesPerPreset !=
                            kSettingsPatternOffset;
    const bool ok = isReal ? IsStableNumberText(line) : IntToText(TextToInt(line)) == line;
    findings.Expect(ok, "settings line " + std::to_string(n) + " reads '" + Printable(line) + "'");
  }
}

}  // namespace

std::string Settings(Bytes data) {
  Findings findings;
  const fs::path folder = ScratchFolder("settings");
  const fs::path program = folder / "specline.exe";
  fs::path dat = program;
  dat.replace_extension(".dat");
  WriteBytes(dat, data);

  const RunResult first = RunDialogMode(program);
  CheckSavedFile(dat, findings);
  const RunResult second = RunDialogMode(program);
  findings.Expect(SamePresets(first.presets, second.presets),
                  "the presets changed when their own file was read back");
  findings.Expect(first.saved == second.saved,
                  "the settings file changed when it was read and written again");
  return findings.Take();
}

}  // namespace fuzz
