// TForm1 in this process: run modes, the batch sequence, the dialog sequence with a scripted
// window, and the settings file, each in a scratch folder that stands for the program's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "dialog/description.h"
#include "dialog/preview.h"
#include "generator/segment_limit.h"
#include "support/MyFunc.h"
#include "tests/app/form_run.h"
#include "tests/app/scratch.h"
#include "tests/common/test_files.h"

namespace {

namespace fs = std::filesystem;
using specline_test::ReadBytes;
using specline_test::WriteBytes;

using form_run::Data;

// ---- Run mode ----------------------------------------------------------------------------------

struct ModeCase {
  std::vector<std::u16string> args;
  TRunMode mode;
};

// Lets gtest name a case by its arguments. Each one is turned into UTF-8 through
// std::filesystem::path, so non-ASCII text prints readably.
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << "arguments:";
  for (const std::u16string& arg : c.args) {
    const std::u8string utf8 = fs::path(arg).u8string();
    *os << " '" << std::string(utf8.begin(), utf8.end()) << "'";
  }
}

class RunModeTest : public ::testing::TestWithParam<ModeCase> {};

// Only the first argument counts, and only the exact texts "1" and "2" pick a batch mode. Spaces,
// a leading zero, the full-width digit, an empty text or any other number all mean dialog mode.
TEST_P(RunModeTest, FirstArgumentComparedAsExactText) {
  EXPECT_EQ(RunModeFromArguments(GetParam().args), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RunModeTest,
    ::testing::Values(ModeCase{{}, TRunMode::Dialog}, ModeCase{{u"1"}, TRunMode::OneSegment},
                      ModeCase{{u"2"}, TRunMode::Polyline},
                      ModeCase{{u"2", u"1"}, TRunMode::Polyline},
                      ModeCase{{u"x", u"1"}, TRunMode::Dialog}, ModeCase{{u" 1"}, TRunMode::Dialog},
                      ModeCase{{u"1 "}, TRunMode::Dialog}, ModeCase{{u"01"}, TRunMode::Dialog},
                      ModeCase{{u"\uFF11"}, TRunMode::Dialog}, ModeCase{{u""}, TRunMode::Dialog},
                      ModeCase{{u"3"}, TRunMode::Dialog}));

// ---- A run in a scratch folder -----------------------------------------------------------------

using form_run::FormRun;

// The reply replaces the request in the exchange file and must match the expected file byte for
// byte.
TEST_F(FormRun, OneSegmentModeDrawsTheFirstSegmentOnly) {
  WriteBytes(exchange, Data("request_five.txt"));
  WriteBytes(settings, Data("plain_path.dat"));
  Run({u"1"});
  EXPECT_EQ(ReadBytes(exchange), Data("reply_five_1.txt"));
}

// The second argument does not change the mode: "2" still selects the polyline mode.
TEST_F(FormRun, PolylineModeDrawsEverySegment) {
  WriteBytes(exchange, Data("request_five.txt"));
  WriteBytes(settings, Data("plain_path.dat"));
  Run({u"2", u"1"});
  EXPECT_EQ(ReadBytes(exchange), Data("reply_five_2.txt"));
}

TEST_F(FormRun, PaperSizeLengthsPutBzFirst) {
  WriteBytes(exchange, Data("request_bz.txt"));
  WriteBytes(settings, Data("plain_path.dat"));
  Run({u"2"});
  EXPECT_EQ(ReadBytes(exchange), Data("reply_bz_2.txt"));
}

// Without an exchange file the reply is still written, and it holds only the context lines.
TEST_F(FormRun, MissingExchangeFileGetsTheDefaultContextOnly) {
  WriteBytes(settings, Data("plain_path.dat"));
  Run({u"2"});
  EXPECT_EQ(ReadBytes(exchange), Data("reply_default_context.txt"));
}

TEST_F(FormRun, PolylineModeStopsAfterNinetyEightSegments) {
  // 100 picked points are offered; slot 100 does not exist, so 99 points make 98 segments.
  std::string request;
  std::string reply = scratch::CrLfLines({"lg0", "ly0", "lc1", "lt1"});
  // x steps by 10 and y alternates between 0 and 5. The expected reply is the picked path itself:
  // context lines, then one "x1 y1 x2 y2" line per segment from point k to point k + 1.
  auto x = [](int k) { return std::to_string(k * 10); };
  auto y = [](int k) { return std::to_string((k % 2) * 5); };
  for (int k = 1; k <= 100; ++k)
    request += "hp" + std::to_string(k) + " " + x(k) + " " + y(k) + "\r\n";
  for (int k = 1; k <= 98; ++k)
    reply += x(k) + " " + y(k) + " " + x(k + 1) + " " + y(k + 1) + "\r\n";
  WriteBytes(exchange, request);
  WriteBytes(settings, Data("plain_path.dat"));
  Run({u"2"});
  EXPECT_EQ(ReadBytes(exchange), reply);
}

// No dialog is requested, yet a window exists and is minimized. The close handler has destroyed
// JG, and OKflag stays false. With no settings file present, the saved file is the first-run one.
TEST_F(FormRun, BatchRunNeverAsksForTheDialogAndEndsClosed) {
  WriteBytes(exchange, Data("request_five.txt"));
  Run({u"1"});
  EXPECT_FALSE(dialogRequested);
  ASSERT_NE(form->Window(), nullptr);
  EXPECT_TRUE(form->Window()->Minimized());
  EXPECT_EQ(form->JG, nullptr);  // destroyed by the close handler
  EXPECT_FALSE(form->OKflag);
  // The settings file is written by a batch run too, with the presets as loaded.
  EXPECT_EQ(ReadBytes(settings), Data("first_run.dat"));
}

// Appending an empty element gives the folder with a trailing separator. The settings file sits
// beside the program as specline.dat.
TEST_F(FormRun, ProgramFolderEndsWithASeparator) {
  Run({u"2"});
  EXPECT_EQ(fs::path(ExeDir), folder.path() / "");
  EXPECT_EQ(fs::path(form->DatFile), settings);
}

TEST_F(FormRun, DialogModeAsksForTheDialogWithTheApplicationTitle) {
  Run({});
  EXPECT_TRUE(dialogRequested);
  // The caption holds the full-width characters U+FF0D and U+FF12, not their ASCII look-alikes.
  EXPECT_EQ(dialogCaption, u"Tavo\uFF0D線の作図\uFF12");
  EXPECT_TRUE(dialog->appeared);
  EXPECT_EQ(dialog->closeCount, 1);
}

// Dialog mode leaves the exchange file alone, whichever way the dialog ends.
class DialogEnding : public FormRun, public ::testing::WithParamInterface<int> {};

// The arguments x and 1 give dialog mode. Ending 2 raises no event: the script just returns, and
// the window is closed as if by the title bar. In every ending the window closes once, and only OK
// sets OKflag.
TEST_P(DialogEnding, ExchangeFileUntouched) {
  const std::string request = Data("request_utf8.txt");
  WriteBytes(exchange, request);
  Run({u"x", u"1"}, [ending = GetParam()](ScriptedWindow&, dialog::WindowEvents& events) {
    if (ending == 0) events.OnOk();
    if (ending == 1) events.OnCancel();
    // 2: closed by the title bar
  });
  EXPECT_EQ(ReadBytes(exchange), request);
  EXPECT_EQ(form->OKflag, GetParam() == 0);
  EXPECT_EQ(dialog->closeCount, 1);
}

INSTANTIATE_TEST_SUITE_P(OkCancelTitleBar, DialogEnding, ::testing::Values(0, 1, 2));

TEST_F(FormRun, OkStoresTheEditedRowsIntoTheSettingsFile) {
  WriteBytes(settings, Data("first_run.dat"));
  // The script moves the window and checks row 2. It sets row 2's pattern to 9, its pitch to "abc"
  // (stored as 1) and its width to 2.5. For row 12 it clears the selection (stored as -1) and
  // types 1e2 as the pitch (stored as 100).
  Run({}, [](ScriptedWindow& w, dialog::WindowEvents& events) {
    w.MoveTo(300, 200);  // the user moved the window
    w.FindRadioButton(u"RadioButton2")->SetChecked(true);
    w.FindComboBox(u"ComboBox2")->SetItemIndex(9);
    w.FindEdit(u"Edit3")->SetText(u"abc");
    w.FindEdit(u"Edit4")->SetText(u"2.5");
    w.FindComboBox(u"ComboBox12")->SetItemIndex(-1);
    w.FindEdit(u"Edit23")->SetText(u"1e2");
    events.OnOk();
  });
  // The settings layout: a UTF-8 BOM, then CRLF lines with left, top and the checked preset, then
  // each row's pattern, pitch and width in turn.
  std::string expected =
      scratch::kUtf8Bom + scratch::CrLfLines({"300", "200", "2", "0", "10", "10", "9", "1", "2.5"});
  for (int k = 3; k <= 11; ++k) expected += scratch::CrLfLines({"0", "10", "10"});
  expected += scratch::CrLfLines({"-1", "100", "10"});
  EXPECT_EQ(ReadBytes(settings), expected);
}

// three_lines.dat loads the position 200,100 with preset 5 checked. Cancel drops the radio and
// edit changes, but the saved file takes the window's position at close, 10,20.
TEST_F(FormRun, CancelKeepsThePresetsAsLoadedWithTheCurrentPosition) {
  WriteBytes(settings, Data("three_lines.dat"));
  Run({}, [](ScriptedWindow& w, dialog::WindowEvents& events) {
    EXPECT_EQ(w.Left(), 200);
    EXPECT_EQ(w.Top(), 100);
    EXPECT_TRUE(w.FindRadioButton(u"RadioButton5")->Checked());
    w.FindRadioButton(u"RadioButton1")->SetChecked(true);
    w.FindEdit(u"Edit1")->SetText(u"99");
    w.MoveTo(10, 20);
    events.OnCancel();
  });
  std::string expected = scratch::kUtf8Bom + scratch::CrLfLines({"10", "20", "5"});
  for (int k = 1; k <= kPresetCount; ++k) expected += scratch::CrLfLines({"0", "10", "10"});
  EXPECT_EQ(ReadBytes(settings), expected);
}

TEST_F(FormRun, DialogShowsUnitAndEmptiesTheMessageLine) {
  WriteBytes(exchange, Data("request_bz.txt"));
  // message starts as "?", so it reads empty only if the dialog emptied LabelM.
  std::u16string unit, message = u"?";
  Run({}, [&](ScriptedWindow& w, dialog::WindowEvents&) {
    unit = w.FindLabel(u"LabelU")->Text();
    message = w.FindLabel(u"LabelM")->Text();
  });
  EXPECT_EQ(unit, u"(図寸mm)");
  EXPECT_EQ(message, u"");
}

// Every control the dialog looks up by name is left out. OK still sets OKflag, and with nothing to
// read, the first-run presets are saved unchanged.
TEST_F(FormRun, DialogWithoutItsControlsStillRunsAndSaves) {
  std::set<std::u16string> all = {u"LabelU", u"LabelM", u"Label1"};
  for (int i = 1; i <= kPresetCount; ++i) {
    all.insert(u"RadioButton" + IntToText(i));
    all.insert(u"ComboBox" + IntToText(i));
    all.insert(u"Edit" + IntToText(2 * i - 1));
    all.insert(u"Edit" + IntToText(2 * i));
  }
  Run(
      {}, [](ScriptedWindow&, dialog::WindowEvents& events) { events.OnOk(); }, all);
  EXPECT_TRUE(form->OKflag);
  EXPECT_EQ(ReadBytes(settings), Data("first_run.dat"));
}

// ---- The preview -------------------------------------------------------------------------------

bool SamePicture(const dialog::PreviewPicture& a, const dialog::PreviewPicture& b) {
  // Two pictures are the same when their notes match and their guide and line polylines have equal
  // sizes and exactly equal points.
  const auto samePolylines = [](const std::vector<dialog::PreviewPolyline>& x,
                                const std::vector<dialog::PreviewPolyline>& y) {
    if (x.size() != y.size()) return false;
    for (size_t k = 0; k < x.size(); ++k) {
      if (x[k].size() != y[k].size()) return false;
      for (size_t n = 0; n < x[k].size(); ++n) {
        if (x[k][n].x != y[k][n].x || x[k][n].y != y[k][n].y) return false;
      }
    }
    return true;
  };
  return a.notes == b.notes && samePolylines(a.guide, b.guide) && samePolylines(a.lines, b.lines);
}

// Builds the picture for one row input at the preview panel's size, for comparison with what the
// Preview panel holds.
dialog::PreviewPicture Expected(int32_t ltyp, std::u16string pitch, std::u16string width) {
  return BuildPreviewPicture({ltyp, std::move(pitch), std::move(width)}, dialog::kPreviewWidth,
                             dialog::kPreviewHeight);
}

// values_saved.dat: preset 3 chosen; row 1 double lines, pitch 1.5, width 0.25; row 3 four
// lines, pitch 3, width 2.
TEST_F(FormRun, PreviewFollowsFocusAndEditsBeforeOkAndCancelStoresNothing) {
  WriteBytes(settings, Data("values_saved.dat"));
  std::vector<dialog::PreviewPicture> seen;
  // Each step records the Preview picture. The first shows the checked row 3, the second shows row
  // 1 once its list has the focus, then one follows each change reported through OnInputChanged.
  // The last shows the checked row again once no control has the focus.
  Run({}, [&](ScriptedWindow& w, dialog::WindowEvents& events) {
    const auto picture = [&w] { return w.FindPreviewPanel(u"Preview")->Picture(); };
    seen.push_back(picture());  // as shown: the checked row
    w.MoveFocus(u"ComboBox1");  // a click into row 1's list
    seen.push_back(picture());
    w.FindComboBox(u"ComboBox1")->SetItemIndex(13);  // ellipses
    events.OnInputChanged();
    seen.push_back(picture());
    w.FindEdit(u"Edit1")->SetText(u"-2");  // row 1's pitch, typed
    events.OnInputChanged();
    seen.push_back(picture());
    w.MoveFocus(u"");  // out of every row: the checked row again
    seen.push_back(picture());
    events.OnCancel();
  });
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_TRUE(SamePicture(seen[0], Expected(2, u"3", u"2")));
  EXPECT_TRUE(SamePicture(seen[1], Expected(0, u"1.5", u"0.25")));
  EXPECT_TRUE(SamePicture(seen[2], Expected(13, u"1.5", u"0.25")));
  EXPECT_TRUE(SamePicture(seen[3], Expected(13, u"-2", u"0.25")));
  // The pitch text -2 is passed on as typed. The picture's second note reports it as replaced by
  // 1.
  EXPECT_EQ(seen[3].notes.at(1), u"ピッチは正の数でないため 1");
  EXPECT_TRUE(SamePicture(seen[4], seen[0]));
  // Together these show that the pattern change and the pitch change each altered the picture.
  EXPECT_FALSE(SamePicture(seen[1], seen[2]));
  EXPECT_FALSE(SamePicture(seen[2], seen[3]));
  // Cancel: the edits reached neither the presets nor the settings file.
  EXPECT_EQ(form->ltyp[1], 0);
  EXPECT_EQ(form->pit[1], 1.5);
  EXPECT_EQ(ReadBytes(settings), Data("values_saved.dat"));
}

// Checking a radio button without moving the focus makes its row the previewed one, and OK stores
// it as no.
TEST_F(FormRun, PreviewOfACheckedRowWithoutFocus) {
  WriteBytes(settings, Data("values_saved.dat"));
  dialog::PreviewPicture seen;
  Run({}, [&](ScriptedWindow& w, dialog::WindowEvents& events) {
    w.FindRadioButton(u"RadioButton12")->SetChecked(true);
    events.OnInputChanged();
    seen = w.FindPreviewPanel(u"Preview")->Picture();
    events.OnOk();
  });
  // row 12 of values_saved.dat: rectangles, pitch 0.5, width 100
  EXPECT_TRUE(SamePicture(seen, Expected(11, u"0.5", u"100")));
  EXPECT_EQ(form->no, 12);
}

// A batch run still has a window, but its Preview panel gets no guide, lines or notes.
TEST_F(FormRun, BatchRunDrawsNoPreview) {
  WriteBytes(exchange, Data("request_five.txt"));
  WriteBytes(settings, Data("values_saved.dat"));
  Run({u"2"});
  const dialog::PreviewPicture picture = form->Window()->FindPreviewPanel(u"Preview")->Picture();
  EXPECT_TRUE(picture.guide.empty());
  EXPECT_TRUE(picture.lines.empty());
  EXPECT_TRUE(picture.notes.empty());
}

// ---- Settings file -----------------------------------------------------------------------------

struct SettingsCase {
  const char* stored;  // file present before the run, nullptr for none
  const char* saved;   // the file expected after the run
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
  *os << (c.stored ? c.stored : "no settings file");
}

class SettingsFileTest : public FormRun, public ::testing::WithParamInterface<SettingsCase> {};

// No script runs, so the dialog closes without OK. The file read at show is written back in the
// saved form whatever its encoding or line ends, and the longer file comes back as the same saved
// file.
TEST_P(SettingsFileTest, LoadedAtShowAndSavedAtClose) {
  if (GetParam().stored) WriteBytes(settings, Data(GetParam().stored));
  Run({});
  EXPECT_EQ(ReadBytes(settings), Data(GetParam().saved));
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsFileTest,
                         ::testing::Values(SettingsCase{nullptr, "first_run.dat"},
                                           SettingsCase{"three_lines.dat", "three_lines_saved.dat"},
                                           SettingsCase{"values_saved.dat", "values_saved.dat"},
                                           SettingsCase{"values_utf16le.dat", "values_saved.dat"},
                                           SettingsCase{"values_utf16be.dat", "values_saved.dat"},
                                           SettingsCase{"values_cr.dat", "values_saved.dat"},
                                           SettingsCase{"values_lf.dat", "values_saved.dat"},
                                           SettingsCase{"values_45_lines.dat", "values_saved.dat"},
                                           SettingsCase{"garbled.dat", "garbled_saved.dat"}));

TEST_F(FormRun, SettingsReachTheGeneratorAsRead) {
  WriteBytes(settings, Data("values_saved.dat"));
  TPresets seen;
  // The script runs while the dialog is up, so the settings have already been loaded into the
  // presets.
  Run({}, [&](ScriptedWindow&, dialog::WindowEvents&) { seen = form->presets; });
  EXPECT_EQ(seen.no, 3);
  EXPECT_EQ(seen.ltyp[1], 0);
  EXPECT_EQ(seen.pit[1], 1.5);
  EXPECT_EQ(seen.wid[1], 0.25);
  EXPECT_EQ(seen.ltyp[12], 11);
  EXPECT_EQ(seen.wid[12], 100.0);
}

// What the dialog stores under the names no, ltyp, pit and wid is what the generator draws.
TEST_F(FormRun, PresetsStoredByNameReachTheGenerator) {
  WriteBytes(exchange, Data("request_five.txt"));
  std::vector<std::u16string> drawn;
  Run({}, [&](ScriptedWindow&, dialog::WindowEvents&) {
    // Changes made through form->no and form->ltyp before DrawSpecialLine are what it draws.
    // Pattern -1 gives the picked path: four segments for five points. JG still exists while the
    // dialog is open.
    form->no = 4;
    form->ltyp[4] = -1;  // no pattern: the picked path itself
    form->DrawSpecialLine(kMaxSegments);
    const auto commands = form->JG->Commands();
    drawn.assign(commands.begin(), commands.end());
  });
  // hp1 (0 0), hp2 (10 0), hp3 (10 10), hp4 (0 10), hp5 (0 20), one line per segment
  EXPECT_EQ(drawn,
            (std::vector<std::u16string>{u"0 0 10 0", u"10 0 10 10", u"10 10 0 10", u"0 10 0 20"}));
}

// A folder where the settings file belongs is neither removed nor replaced, and the run still
// writes its reply.
TEST_F(FormRun, SettingsPathTakenByAFolderIsLeftAlone) {
  fs::create_directory(settings);
  Run({u"2"});
  EXPECT_TRUE(fs::is_directory(settings));
  EXPECT_EQ(ReadBytes(exchange), Data("reply_default_context.txt"));
}

#ifndef _WIN32
// The platform refuses to replace a file without write permission. Such a settings file still
// holds the presets of an earlier run, so it is kept as it is.
TEST_F(FormRun, SettingsFileThatCannotBeReplacedIsKept) {
  WriteBytes(settings, Data("values_saved.dat"));
  fs::permissions(settings, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  TPresets seen;
  Run({}, [&](ScriptedWindow&, dialog::WindowEvents&) {
    seen = form->presets;
    // The file is read-only for everyone. The change to no is not written, and the permissions are
    // the same after the run.
    form->no = 7;  // a change this run cannot store
  });
  EXPECT_EQ(seen.no, 3);  // it was read all the same
  EXPECT_EQ(ReadBytes(settings), Data("values_saved.dat"));
  EXPECT_EQ(fs::status(settings).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}
#endif

// The folder where the exchange file belongs is left as it is, and the settings file is still
// created.
TEST_F(FormRun, ExchangeFileTakenByAFolderIsLeftAlone) {
  fs::create_directory(exchange);
  Run({u"2"});
  EXPECT_TRUE(fs::is_directory(exchange));
  EXPECT_EQ(ReadBytes(settings), Data("first_run.dat"));
}

}  // namespace
