// The Windows dialog's preview panel and input events, in the real window (needs an X display
// under Wine; skipped without one). The test acts from inside the dialog's own event loop: a
// thread timer runs one step at a time, as the user's clicks and keys would come.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialog/description.h"
#include "dialog/window_win32.h"

namespace {

constexpr wchar_t kCaption[] = L"specline preview panel test";

class Recorder final : public dialog::WindowEvents {
 public:
  void OnShow() override {
    if (onShow) onShow();
  }
  void OnClose() override {}
  void OnOk() override {}
  void OnCancel() override {}
  void OnInputChanged() override {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    focus.push_back(window->FocusedControl());
    // What the dialog's owner does here: reads the rows, draws the preview, may set texts. Its
    // own changes must not come back as the user's.
    window->FindEdit(u"Edit24")->SetText(u"recomputed");
    window->FindPreviewPanel(u"Preview")->SetPicture(window->FindPreviewPanel(u"Preview")->Picture());
    --depth;
  }

  dialog::Window* window = nullptr;
  std::function<void()> onShow;
  std::vector<std::u16string> focus;  // FocusedControl() at every report
  int depth = 0;
  int maxDepth = 0;
};

// The steps run one per timer tick inside Run(); the last one closes the window.
std::vector<std::function<void()>>* steps = nullptr;
size_t nextStep = 0;

void CALLBACK RunStep(HWND, UINT, UINT_PTR, DWORD) {
  if (steps == nullptr || nextStep >= steps->size()) return;
  (*steps)[nextStep++]();
}

// Light grey guide along y = 100, two dark lines at y = 90 and y = 110, from x = 20 to x = 220.
dialog::PreviewPicture TwoLines() {
  dialog::PreviewPicture picture;
  picture.guide = {{{20, 100}, {220, 100}}};
  picture.lines = {{{20, 90}, {220, 90}}, {{20, 110}, {220, 110}}};
  picture.notes = {u"pitch 10  width 20"};
  return picture;
}

COLORREF PixelAt(HWND panel, int x, int y) {
  UpdateWindow(panel);
  HDC dc = GetDC(panel);
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(panel, dc);
  return colour;
}

bool Dark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 200; }
bool White(COLORREF c) { return c == RGB(255, 255, 255); }

TEST(PreviewWin32, DrawsScalesAndReportsOnlyTheUsersChanges) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no X display";

  Recorder events;
  std::unique_ptr<dialog::Window> window =
      dialog::CreateWin32DialogWindow(events, u"specline preview panel test");
  events.window = window.get();
  HWND dialog = FindWindowW(nullptr, kCaption);
  ASSERT_NE(dialog, nullptr) << "no real window was made";
  dialog::PreviewPanel* preview = window->FindPreviewPanel(u"Preview");
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(window->FindPreviewPanel(u"Other"), nullptr);
  HWND panel = GetDlgItem(dialog, dialog::kPreviewId);
  HWND edit5 = GetDlgItem(dialog, dialog::kEditId + 5);
  HWND combo3 = GetDlgItem(dialog, dialog::kComboId + 3);
  HWND radio2 = GetDlgItem(dialog, dialog::kRadioId + 2);

  events.onShow = [&] {
    // the program filling the rows: none of it is the user's
    window->FindEdit(u"Edit5")->SetText(u"10");
    dialog::ComboBox* combo = window->FindComboBox(u"ComboBox3");
    for (const char16_t* item : {u"a", u"b", u"c"}) combo->AddItem(item);
    combo->SetItemIndex(0);
    window->FindRadioButton(u"RadioButton1")->SetChecked(true);
    preview->SetPicture(TwoLines());
  };

  size_t reports = 0;
  std::vector<std::function<void()>> script = {
      [&] {
        EXPECT_TRUE(events.focus.empty()) << "the program's own changes were reported";
        EXPECT_EQ(window->FocusedControl(), u"RadioButton1");  // the checked row's, at first
        // the panel keeps its own copy of the picture, which was a temporary
        EXPECT_EQ(preview->Picture().lines.size(), 2u);
        EXPECT_EQ(preview->Picture().notes, std::vector<std::u16string>{u"pitch 10  width 20"});
        EXPECT_TRUE(Dark(PixelAt(panel, 120, 90)));
        EXPECT_TRUE(Dark(PixelAt(panel, 120, 110)));
        EXPECT_FALSE(Dark(PixelAt(panel, 120, 100)));  // the guide, light
        EXPECT_FALSE(White(PixelAt(panel, 120, 100)));
        EXPECT_TRUE(White(PixelAt(panel, 120, 60)));
        EXPECT_TRUE(White(PixelAt(panel, 120, 135)));  // where y = 90 lies at 144 DPI
        SetFocus(edit5);
        reports = events.focus.size();
      },
      [&] {
        ASSERT_EQ(events.focus.size(), reports + 1) << "the focus move was not reported once";
        EXPECT_EQ(events.focus.back(), u"Edit5");
        reports = events.focus.size();
        SendMessageW(edit5, EM_SETSEL, 0, -1);
        SendMessageW(edit5, WM_CHAR, L'7', 1);  // typed over the selection: EN_CHANGE
        EXPECT_EQ(events.focus.size(), reports + 1) << "typing was not reported";
        EXPECT_EQ(window->FindEdit(u"Edit5")->Text(), u"7");
        SetFocus(combo3);
        reports = events.focus.size();
      },
      [&] {
        ASSERT_EQ(events.focus.size(), reports + 1);
        EXPECT_EQ(events.focus.back(), u"ComboBox3");
        reports = events.focus.size();
        SendMessageW(combo3, WM_KEYDOWN, VK_DOWN, 0);  // the next pattern: CBN_SELCHANGE
        EXPECT_EQ(window->FindComboBox(u"ComboBox3")->ItemIndex(), 1);
        EXPECT_GT(events.focus.size(), reports) << "choosing a pattern was not reported";
        reports = events.focus.size();
        SendMessageW(radio2, BM_CLICK, 0, 0);
        EXPECT_TRUE(window->FindRadioButton(u"RadioButton2")->Checked());
        EXPECT_GT(events.focus.size(), reports) << "checking a radio button was not reported";
        EXPECT_EQ(events.maxDepth, 1) << "a report came inside a report";
      },
      [&] {
        // the window moves to a screen of 144 DPI: the picture grows with the panel
        RECT frame;
        GetWindowRect(dialog, &frame);
        RECT suggested{frame.left, frame.top, frame.left + (frame.right - frame.left) * 3 / 2,
                       frame.top + (frame.bottom - frame.top) * 3 / 2};
        SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(144, 144),
                     reinterpret_cast<LPARAM>(&suggested));
        RECT client;
        GetClientRect(panel, &client);
        EXPECT_EQ(client.right, dialog::kPreviewWidth * 3 / 2);
        EXPECT_EQ(client.bottom, (dialog::kPreviewHeight * 3 + 1) / 2);
        EXPECT_TRUE(Dark(PixelAt(panel, 180, 135)));  // y = 90 at 1.5 times
        EXPECT_TRUE(Dark(PixelAt(panel, 180, 165)));  // y = 110
        EXPECT_TRUE(White(PixelAt(panel, 180, 110)));
        window->Close();
      },
  };
  steps = &script;
  nextStep = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, &RunStep);
  window->Run();
  KillTimer(nullptr, timer);
  steps = nullptr;
  EXPECT_EQ(nextStep, script.size());
}

}  // namespace
