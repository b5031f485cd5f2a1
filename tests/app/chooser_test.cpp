// The chooser ("1 choose", "2 choose") in this process: a scripted window plays the person, and
// the files it leaves are judged against batch runs of the same request.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Unit1.h"
#include "dialog/chooser_preview.h"
#include "dialog/description.h"
#include "exchange/JwwGaibu.h"
#include "tests/app/scratch.h"
#include "tests/app/scripted_window.h"
#include "tests/common/test_files.h"

namespace {

namespace fs = std::filesystem;
using specline_test::ReadBytes;
using specline_test::WriteBytes;

// Preset k: a double line of width 2k along the path, preset 2 checked.
std::string Settings() {
  std::string text = scratch::kUtf8Bom + scratch::CrLfLines({"50", "50", "2"});
  for (int k = 1; k <= kPresetCount; ++k) {
    text += scratch::CrLfLines({"0", "10", std::to_string(2 * k)});
  }
  return text;
}

const std::string kRequest = scratch::CrLfLines(
    {"lg2 1", "ly5 1", "lc3", "lt2", "lw4", "ci 50 50 20", "hp1 0 0", "hp2 100 0", "hp3 100 100"});

class Chooser : public ::testing::Test {
 protected:
  specline_test::TestFolder folder;
  fs::path exchange = folder / "JWC_TEMP.TXT";
  fs::path settings = folder / "specline.dat";

  // Runs the program in the scratch folder; `script` plays the person in the chooser's window.
  // Without a script the window layer has no real window to give (no display).
  void Run(std::vector<std::u16string> args, ScriptedWindow::Script script,
           bool realWindow = true) {
    form = std::make_unique<TForm1>(
        (folder.path() / "specline").u16string(), std::move(args),
        [&, script, realWindow](dialog::WindowEvents& events,
                                std::u16string_view caption) -> std::unique_ptr<dialog::Window> {
          caption_ = std::u16string(caption);
          if (!realWindow) return dialog::CreateHeadlessWindow(events);
          auto window = std::make_unique<ScriptedWindow>(events, script);
          dialog = window.get();
          return window;
        });
    form->Run();
  }

  // The reply a batch run gives on the same request with the settings file as it is now.
  std::string BatchReply(const std::u16string& mode) {
    const std::string chooserSettings = ReadBytes(settings);
    WriteBytes(exchange, kRequest);
    Run({mode}, nullptr);
    const std::string reply = ReadBytes(exchange);
    WriteBytes(settings, chooserSettings);
    return reply;
  }

  std::unique_ptr<TForm1> form;
  ScriptedWindow* dialog = nullptr;
  std::u16string caption_;
};

TEST_F(Chooser, CaptionKeepsTheApplicationTitleAndSaysOkDraws) {
  WriteBytes(exchange, kRequest);
  Run({u"2", u"choose"}, nullptr);
  EXPECT_EQ(caption_.find(kApplicationTitle), 0u);
  EXPECT_NE(caption_, kApplicationTitle);
  EXPECT_NE(caption_.find(u"作図", kApplicationTitle.size()), std::u16string::npos);
}

// OK stores what the rows show and answers as "1" or "2" would with the presets it stored.
class ChooserOk : public Chooser, public ::testing::WithParamInterface<std::u16string> {};

TEST_P(ChooserOk, ReplyEqualsTheBatchReplyWithTheStoredPresets) {
  WriteBytes(exchange, kRequest);
  WriteBytes(settings, Settings());
  Run({GetParam(), u"choose"}, [](ScriptedWindow& w, dialog::WindowEvents& events) {
    w.MoveFocus(u"Edit10");                         // row 5's width: row 5 becomes the checked one
    w.FindComboBox(u"ComboBox5")->SetItemIndex(1);  // a triple line
    w.FindEdit(u"Edit10")->SetText(u"6");
    events.OnOk();
  });
  const std::string reply = ReadBytes(exchange);
  const std::string stored = ReadBytes(settings);
  // Row 5 checked, a triple line of width 6, the rest as loaded.
  std::string expected = scratch::kUtf8Bom + scratch::CrLfLines({"50", "50", "5"});
  for (int k = 1; k <= kPresetCount; ++k) {
    expected += k == 5 ? scratch::CrLfLines({"1", "10", "6"})
                       : scratch::CrLfLines({"0", "10", std::to_string(2 * k)});
  }
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(reply, BatchReply(GetParam()));
  // The host's context, then a triple line: three lines along the first segment for "1", six
  // along both for "2".
  const size_t lines = static_cast<size_t>(std::count(reply.begin(), reply.end(), '\n'));
  EXPECT_EQ(lines, GetParam() == u"1" ? 8u : 11u) << reply;
}

INSTANTIATE_TEST_SUITE_P(OneSegmentAndPolyline, ChooserOk, ::testing::Values(u"1", u"2"));

// Cancel, Escape and the title bar draw nothing: the empty reply, and no preset stored.
struct ClosingCase {
  const char* name;
  bool cancel;      // Cancel or Escape; else the title bar
  const char* bom;  // the request's byte-order mark, which the reply keeps
};

class ChooserClosed : public Chooser, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ChooserClosed, EmptyReplyAndThePresetsAsLoaded) {
  WriteBytes(exchange, GetParam().bom + kRequest);
  WriteBytes(settings, Settings());
  const bool cancel = GetParam().cancel;
  Run({u"2", u"choose"}, [cancel](ScriptedWindow& w, dialog::WindowEvents& events) {
    w.MoveFocus(u"ComboBox7");
    w.FindEdit(u"Edit13")->SetText(u"77");
    if (cancel) events.OnCancel();
  });
  EXPECT_EQ(ReadBytes(exchange), std::string(GetParam().bom) + "hq\r\n");
  EXPECT_EQ(ReadBytes(settings), Settings());
  EXPECT_FALSE(form->OKflag);
}

INSTANTIATE_TEST_SUITE_P(Closings, ChooserClosed,
                         ::testing::Values(ClosingCase{"Cancel", true, ""},
                                           ClosingCase{"TitleBar", false, ""},
                                           ClosingCase{"CancelUtf8", true, "\xEF\xBB\xBF"}),
                         [](const auto& param) { return std::string(param.param.name); });

// Another run's OK while the chooser is open stands: Cancel keeps its presets, with the
// chooser's own window position, as a dialog closed without OK does.
TEST_F(Chooser, CancelKeepsAnotherRunsOk) {
  WriteBytes(exchange, kRequest);
  WriteBytes(settings, Settings());
  std::string theirs = Settings();
  theirs.replace(theirs.find("\r\n2\r\n"), 5, "\r\n9\r\n");  // they checked preset 9
  const std::string other = theirs;
  Run({u"2", u"choose"}, [&other, this](ScriptedWindow& w, dialog::WindowEvents& events) {
    w.MoveTo(300, 200);
    WriteBytes(settings, other);
    events.OnCancel();
  });
  std::string expected = theirs;
  expected.replace(expected.find("50\r\n50"), 6, "300\r\n200");
  EXPECT_EQ(ReadBytes(settings), expected);
  EXPECT_EQ(ReadBytes(exchange), "hq\r\n");
}

TEST_F(Chooser, WithoutARealWindowEmptyReplyAndTheSettingsFileUntouched) {
  WriteBytes(exchange, kRequest);
  const std::string odd = scratch::CrLfLines({"7", "8", "3"});  // a short file, as a user left it
  WriteBytes(settings, odd);
  testing::internal::CaptureStderr();
  Run({u"1", u"choose"}, nullptr, false);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadBytes(exchange), "hq\r\n");
  EXPECT_EQ(ReadBytes(settings), odd);
  EXPECT_NE(said.find("nothing is drawn"), std::string::npos) << said;
}

TEST_F(Chooser, WithoutARealWindowNoSettingsFileIsCreated) {
  WriteBytes(exchange, kRequest);
  Run({u"2", u"choose"}, nullptr, false);
  EXPECT_EQ(ReadBytes(exchange), "hq\r\n");
  EXPECT_FALSE(fs::exists(settings));
}

// The row moved to becomes the checked one, and the panel shows what it draws.
TEST_F(Chooser, FocusChecksTheRowAndThePanelFollows) {
  WriteBytes(exchange, kRequest);
  WriteBytes(settings, Settings());
  std::vector<dialog::PreviewPicture> seen;
  Run({u"2", u"choose"}, [&seen](ScriptedWindow& w, dialog::WindowEvents&) {
    dialog::PreviewPanel* panel = w.FindPreviewPanel(u"Preview");
    ASSERT_NE(panel, nullptr);
    seen.push_back(panel->Picture());  // row 2 checked: a double line
    w.MoveFocus(u"RadioButton4");
    EXPECT_TRUE(w.FindRadioButton(u"RadioButton4")->Checked());
    EXPECT_FALSE(w.FindRadioButton(u"RadioButton2")->Checked());
    seen.push_back(panel->Picture());
    w.FindComboBox(u"ComboBox4")->SetItemIndex(2);  // a quadruple line
    w.MoveFocus(u"ComboBox4");
    seen.push_back(panel->Picture());
  });
  ASSERT_EQ(seen.size(), 3u);
  // Two lines per segment, then the same for a wider preset, then four.
  EXPECT_EQ(seen[0].lines.size(), 4u);
  EXPECT_EQ(seen[1].lines.size(), 4u);
  EXPECT_NE(seen[0].lines[0][0].y, seen[1].lines[0][0].y);
  EXPECT_EQ(seen[2].lines.size(), 8u);
  // The request's circle lies behind, drawn as the guide with the path.
  EXPECT_GE(seen[0].guide.size(), 2u);
}

// ---- The picture alone ---------------------------------------------------------------------

constexpr double kWidth = 300.0;
constexpr double kHeight = 200.0;

std::unique_ptr<TJGdata> RequestWithPath(const std::vector<drawing::Point>& points) {
  auto request = std::make_unique<TJGdata>();
  request->SetPickedPath(points);
  return request;
}

size_t Vertices(const std::vector<dialog::PreviewPolyline>& lines) {
  size_t n = 0;
  for (const auto& line : lines) n += line.size();
  return n;
}

// Every vertex on the panel, give or take its margin.
void ExpectOnThePanel(const std::vector<dialog::PreviewPolyline>& lines) {
  for (const auto& line : lines) {
    for (const dialog::PreviewPoint p : line) {
      ASSERT_GE(p.x, -0.5);
      ASSERT_LE(p.x, kWidth + 0.5);
      ASSERT_GE(p.y, -0.5);
      ASSERT_LE(p.y, kHeight + 0.5);
    }
  }
}

TEST(ChooserPicture, FewerThanTwoPickedPointsOnlySaySo) {
  for (const auto& points : {std::vector<drawing::Point>{}, {{5, 5}}}) {
    const auto request = RequestWithPath(points);
    const PresetRowInput row{0, u"10", u"2"};
    const auto picture =
        BuildChooserPicture(BuildChooserRequest(*request, 98), &row, kWidth, kHeight);
    EXPECT_TRUE(picture.lines.empty());
    EXPECT_TRUE(picture.guide.empty());
    ASSERT_EQ(picture.notes.size(), 1u);
  }
}

TEST(ChooserPicture, NoCheckedRowDrawsThePlainPathFittedToThePanel) {
  const auto request = RequestWithPath({{0, 0}, {1000, 0}, {1000, 500}});
  const auto picture =
      BuildChooserPicture(BuildChooserRequest(*request, 98), nullptr, kWidth, kHeight);
  // The generator's plain path: one line a segment.
  ASSERT_EQ(picture.lines.size(), 2u);
  ASSERT_EQ(picture.lines[0].size(), 2u);
  ASSERT_EQ(picture.lines[1].size(), 2u);
  // The longer side fills the width between the margins: 1000 units on 280 pixels, y down.
  EXPECT_NEAR(picture.lines[0][1].x - picture.lines[0][0].x, 280.0, 1e-9);
  EXPECT_NEAR(picture.lines[0][1].y, picture.lines[0][0].y, 1e-9);
  EXPECT_NEAR(picture.lines[1][0].y - picture.lines[1][1].y, 140.0, 1e-9);
  ExpectOnThePanel(picture.lines);
}

TEST(ChooserPicture, OneSegmentModeShowsTheFirstSegmentOnly) {
  const auto request = RequestWithPath({{0, 0}, {1000, 0}, {1000, 500}});
  const auto picture =
      BuildChooserPicture(BuildChooserRequest(*request, 1), nullptr, kWidth, kHeight);
  ASSERT_EQ(picture.lines.size(), 1u);
  ASSERT_EQ(picture.lines[0].size(), 2u);
  // The one segment alone fills the width.
  EXPECT_NEAR(picture.lines[0][1].x - picture.lines[0][0].x, 280.0, 1e-9);
}

// The largest request: 99 points zigzagging over ten metres, overlapping circles at pitch 1.
TEST(ChooserPicture, RepeatsTooSmallToSeeAreShownAsTheirBand) {
  std::vector<drawing::Point> points;
  for (int k = 0; k < 99; ++k) points.push_back({k * 100.0, (k % 2) * 100.0});
  const auto request = RequestWithPath(points);
  const PresetRowInput row{14, u"1", u"4"};
  const auto picture =
      BuildChooserPicture(BuildChooserRequest(*request, 98), &row, kWidth, kHeight);
  EXPECT_EQ(picture.lines.size(), 2u * 98u);  // both sides of every segment
  ASSERT_EQ(picture.notes.size(), 2u);
  ExpectOnThePanel(picture.lines);
}

TEST(ChooserPicture, BackdropIsClippedToTheViewAndBounded) {
  auto request = RequestWithPath({{0, 0}, {10, 0}});
  // A line far longer than the view, crossing it, and a huge circle round it.
  request->A_Line(-1e9, 1, 1e9, 1);
  request->A_Circle(5, 1e6, 1e6 - 1);
  for (int k = 0; k < 20000; ++k) request->A_Circle(5, 0, 3 + k * 1e-4);  // many circles in view
  const auto picture =
      BuildChooserPicture(BuildChooserRequest(*request, 98), nullptr, kWidth, kHeight);
  ExpectOnThePanel(picture.guide);
  EXPECT_LE(Vertices(picture.guide), kChooserMostVertices + 1000);
  EXPECT_GT(Vertices(picture.guide), 1000u);
}

}  // namespace
