// The settings file shared by runs that overlap: a second dialog, or a batch run the host started
// meanwhile, stores its presets while this run is open. Only this run's OK may write presets over
// them; every other close keeps them. The other run's save is played between this run's show and
// its close handler.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/form_run.h"
#include "tests/app/scratch.h"
#include "tests/common/test_cases.h"
#include "tests/common/test_files.h"

namespace {

using specline_test::CaseName;

namespace fs = std::filesystem;
using form_run::Data;
using form_run::FormRun;
using specline_test::ReadBytes;
using specline_test::WriteBytes;

using Lines = std::vector<std::string>;

// The lines of a settings file of the test data (UTF-8 with its mark, CR LF).
Lines LinesOf(const char* name) {
  const std::string bytes = Data(name);
  Lines lines;
  size_t at = scratch::kUtf8Bom.size();
  for (size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(bytes.substr(at, end - at));
  }
  return lines;
}

// The file the program writes for these lines, with the window at left, top.
std::string Saved(Lines lines, int left, int top) {
  lines.at(0) = std::to_string(left);
  lines.at(1) = std::to_string(top);
  std::string bytes = scratch::kUtf8Bom;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Line n (from 1) replaced.
Lines With(Lines lines, size_t n, std::string text) {
  lines.at(n - 1) = std::move(text);
  return lines;
}

// values_saved.dat: window at 120, 80; preset 3 chosen; preset 2 is pattern 1, pitch 2.5, width 1;
// preset 5 is pattern 4, pitch 5, width 5.
const Lines kStart = LinesOf("values_saved.dat");
// first_run.dat: the defaults, window at 50, 50.
const Lines kDefaults = LinesOf("first_run.dat");

// What this run's user does in the dialog: checks preset 2, types pitch 12 into its row (Edit3)
// and moves the window to 10, 20. OK stores preset 2 as chosen (line 3) and its pitch (line 8).
Lines Chosen(const Lines& loaded) {
  return With(With(loaded, 3, "2"), 8, "12");
}
// What the other run's user stored with OK: preset 5 chosen (line 3), pitch 77 (line 17), and the
// other window's position.
const std::string kOtherStored = Saved(With(With(kStart, 3, "5"), 17, "77"), 400, 300);
const Lines kOtherPresets = With(With(kStart, 3, "5"), 17, "77");

// What another run did to the settings file while this one was open.
enum class Meanwhile {
  Nothing,
  OtherStoredOk,        // stored other presets (kOtherStored)
  OtherMovedItsWindow,  // wrote the same presets with its own window position (its Cancel)
  Deleted,              // the file was removed
};

enum class Close { Ok, Cancel, TitleBar, Batch1, Batch2 };

struct OtherRunCase {
  const char* name;
  bool fileAtStart;  // values_saved.dat at start; false: no settings file (the defaults)
  Meanwhile meanwhile;
  Close close;
  std::optional<std::string> after;  // the settings file after the run; nullopt: none
};

void PrintTo(const OtherRunCase& c, std::ostream* os) {
  *os << c.name;
}

class OtherRunTest : public FormRun, public ::testing::WithParamInterface<OtherRunCase> {};

TEST_P(OtherRunTest, OnlyOkWritesPresetsOverAnotherRuns) {
  const OtherRunCase& c = GetParam();
  const std::string request = Data("request_five.txt");
  WriteBytes(exchange, request);
  if (c.fileAtStart) WriteBytes(settings, Saved(kStart, 120, 80));
  beforeClose = [&] {
    switch (c.meanwhile) {
      case Meanwhile::Nothing:
        break;
      case Meanwhile::OtherStoredOk:
        WriteBytes(settings, kOtherStored);
        break;
      case Meanwhile::OtherMovedItsWindow:
        WriteBytes(settings, Saved(c.fileAtStart ? kStart : kDefaults, 400, 300));
        break;
      case Meanwhile::Deleted:
        fs::remove(settings);
        break;
    }
  };
  const Close close = c.close;
  std::vector<std::u16string> args;
  if (close == Close::Batch1) args = {u"1"};
  if (close == Close::Batch2) args = {u"2"};
  Run(args, [close](ScriptedWindow& w, dialog::WindowEvents& events) {
    w.FindRadioButton(u"RadioButton2")->SetChecked(true);
    w.FindEdit(u"Edit3")->SetText(u"12");
    w.MoveTo(10, 20);
    if (close == Close::Ok) events.OnOk();
    if (close == Close::Cancel) events.OnCancel();
    // TitleBar: the script ends without a button
  });
  if (c.after) {
    ASSERT_TRUE(fs::exists(settings));
    EXPECT_EQ(ReadBytes(settings), *c.after);
  } else {
    EXPECT_FALSE(fs::exists(settings));
  }
  // A batch run still replies to the host; the dialog leaves the request alone.
  if (close == Close::Batch1 || close == Close::Batch2) {
    EXPECT_NE(ReadBytes(exchange), request);
  } else {
    EXPECT_EQ(ReadBytes(exchange), request);
  }
}

const std::string kStartAsLoaded = Saved(kStart, 120, 80);

INSTANTIATE_TEST_SUITE_P(
    CloseKinds, OtherRunTest,
    ::testing::Values(
        // Nobody else wrote: every close writes as it always did.
        OtherRunCase{"alone_ok", true, Meanwhile::Nothing, Close::Ok,
                     Saved(Chosen(kStart), 10, 20)},
        OtherRunCase{"alone_cancel", true, Meanwhile::Nothing, Close::Cancel,
                     Saved(kStart, 10, 20)},
        OtherRunCase{"alone_title_bar", true, Meanwhile::Nothing, Close::TitleBar,
                     Saved(kStart, 10, 20)},
        OtherRunCase{"alone_batch1", true, Meanwhile::Nothing, Close::Batch1, kStartAsLoaded},
        OtherRunCase{"alone_batch2", true, Meanwhile::Nothing, Close::Batch2, kStartAsLoaded},
        // Another run stored other presets with OK: this run's OK still wins, every other close
        // keeps them; the dialog writes its own position, a batch run nothing at all.
        OtherRunCase{"other_ok_then_ok", true, Meanwhile::OtherStoredOk, Close::Ok,
                     Saved(Chosen(kStart), 10, 20)},
        OtherRunCase{"other_ok_then_cancel", true, Meanwhile::OtherStoredOk, Close::Cancel,
                     Saved(kOtherPresets, 10, 20)},
        OtherRunCase{"other_ok_then_title_bar", true, Meanwhile::OtherStoredOk, Close::TitleBar,
                     Saved(kOtherPresets, 10, 20)},
        OtherRunCase{"other_ok_then_batch1", true, Meanwhile::OtherStoredOk, Close::Batch1,
                     kOtherStored},
        OtherRunCase{"other_ok_then_batch2", true, Meanwhile::OtherStoredOk, Close::Batch2,
                     kOtherStored},
        // Another run only wrote its window position (its own Cancel): the presets are this
        // run's, so it writes as it always did.
        OtherRunCase{"other_moved_then_cancel", true, Meanwhile::OtherMovedItsWindow, Close::Cancel,
                     Saved(kStart, 10, 20)},
        OtherRunCase{"other_moved_then_batch2", true, Meanwhile::OtherMovedItsWindow, Close::Batch2,
                     kStartAsLoaded},
        // The file was removed meanwhile: only OK writes one.
        OtherRunCase{"deleted_then_ok", true, Meanwhile::Deleted, Close::Ok,
                     Saved(Chosen(kStart), 10, 20)},
        OtherRunCase{"deleted_then_cancel", true, Meanwhile::Deleted, Close::Cancel, std::nullopt},
        OtherRunCase{"deleted_then_title_bar", true, Meanwhile::Deleted, Close::TitleBar,
                     std::nullopt},
        OtherRunCase{"deleted_then_batch1", true, Meanwhile::Deleted, Close::Batch1, std::nullopt},
        // No file at the start (the defaults), and still none: the first run's file, as always.
        OtherRunCase{"first_run_cancel", false, Meanwhile::Nothing, Close::Cancel,
                     Saved(kDefaults, 10, 20)},
        OtherRunCase{"first_run_title_bar", false, Meanwhile::Nothing, Close::TitleBar,
                     Saved(kDefaults, 10, 20)},
        OtherRunCase{"first_run_batch2", false, Meanwhile::Nothing, Close::Batch2,
                     Saved(kDefaults, 50, 50)},
        OtherRunCase{"first_run_ok", false, Meanwhile::Nothing, Close::Ok,
                     Saved(Chosen(kDefaults), 10, 20)},
        // No file at the start, and another run made one with its OK.
        OtherRunCase{"first_run_other_ok_then_ok", false, Meanwhile::OtherStoredOk, Close::Ok,
                     Saved(Chosen(kDefaults), 10, 20)},
        OtherRunCase{"first_run_other_ok_then_cancel", false, Meanwhile::OtherStoredOk,
                     Close::Cancel, Saved(kOtherPresets, 10, 20)},
        OtherRunCase{"first_run_other_ok_then_batch1", false, Meanwhile::OtherStoredOk,
                     Close::Batch1, kOtherStored},
        // No file at the start, and another run made one with the defaults (its Cancel).
        OtherRunCase{"first_run_other_cancel_then_batch2", false, Meanwhile::OtherMovedItsWindow,
                     Close::Batch2, Saved(kDefaults, 50, 50)}),
    CaseName<OtherRunCase>);

}  // namespace
