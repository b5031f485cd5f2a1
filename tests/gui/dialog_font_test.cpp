// The dialog's font on Windows: Tahoma where it shows Japanese (itself or through font linking),
// a Japanese face of the system where it would show boxes.
//
// Whether Tahoma shows Japanese depends on the fonts of the system at hand (under Wine: whether
// Wine's own Tahoma is installed, which no Japanese face is linked to). So the choice is tried
// with the answer for Tahoma given, both ways; the test for glyphs itself is tried on two faces
// that test.sh installs on the Linux side: DejaVu Sans (no Japanese; Wine links it to none of
// the Japanese faces it knows) and Noto Sans CJK JP.
#include <gtest/gtest.h>

#include <string>

#include "dialog/dialog_font_win32.h"

namespace {

HFONT Plain(const wchar_t* face, int pixels = 13) {
  return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

LOGFONTW Description(HFONT font) {
  LOGFONTW description{};
  GetObjectW(font, sizeof description, &description);
  return description;
}

std::wstring FaceAsked(HFONT font) {
  return Description(font).lfFaceName;
}

// The face the system really draws with (a face it lacks is replaced by another).
std::wstring FaceDrawn(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font);
  wchar_t face[LF_FACESIZE]{};
  GetTextFaceW(dc, LF_FACESIZE, face);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return face;
}

// Deletes the fonts a test makes.
struct Font {
  HFONT handle;
  ~Font() {
    if (handle != nullptr) DeleteObject(handle);
  }
};

TEST(DialogFont, DialogFontDrawsJapanese) {
  Font font{dialog::CreateDialogFont(L"Tahoma", 13)};
  ASSERT_NE(font.handle, nullptr);
  EXPECT_TRUE(dialog::DrawsJapanese(font.handle));
  EXPECT_EQ(Description(font.handle).lfHeight, -13);
}

// As on a Japanese Windows, where font linking draws Japanese in Tahoma.
TEST(DialogFont, TahomaIsKeptWhereItDrawsJapanese) {
  std::wstring asked;
  Font font{dialog::ChooseDialogFont(L"Tahoma", 13, [&](HFONT tried) {
    asked = FaceAsked(tried);
    return true;
  })};
  ASSERT_NE(font.handle, nullptr);
  EXPECT_EQ(asked, L"Tahoma");
  EXPECT_EQ(FaceAsked(font.handle), L"Tahoma");
  EXPECT_EQ(Description(font.handle).lfHeight, -13);
}

// As under a Wine with its own Tahoma and no Japanese face linked to it.
TEST(DialogFont, FaceWithoutJapaneseIsReplacedByOneWithIt) {
  std::wstring asked;
  Font font{dialog::ChooseDialogFont(L"Tahoma", 13, [&](HFONT tried) {
    asked = FaceAsked(tried);
    return false;
  })};
  ASSERT_NE(font.handle, nullptr);
  EXPECT_EQ(asked, L"Tahoma");
  EXPECT_NE(FaceAsked(font.handle), L"Tahoma");
  EXPECT_TRUE(dialog::DrawsJapanese(font.handle));
  EXPECT_EQ(Description(font.handle).lfHeight, -13);
}

TEST(DialogFont, DrawsJapaneseTellsGlyphsFromBoxes) {
  Font latin{Plain(L"DejaVu Sans")};
  ASSERT_EQ(FaceDrawn(latin.handle), L"DejaVu Sans") << "the package fonts-dejavu-core is missing";
  EXPECT_FALSE(dialog::DrawsJapanese(latin.handle));

  Font japanese{Plain(L"Noto Sans CJK JP")};
  ASSERT_EQ(FaceDrawn(japanese.handle), L"Noto Sans CJK JP")
      << "the package fonts-noto-cjk is missing";
  EXPECT_TRUE(dialog::DrawsJapanese(japanese.handle));

  // The real choice for a face without Japanese: the same height in a face with it.
  Font chosen{dialog::CreateDialogFont(L"DejaVu Sans", 13)};
  ASSERT_NE(chosen.handle, nullptr);
  EXPECT_NE(FaceAsked(chosen.handle), L"DejaVu Sans");
  EXPECT_TRUE(dialog::DrawsJapanese(chosen.handle));
  EXPECT_EQ(Description(chosen.handle).lfHeight, -13);
}

TEST(DialogFont, TextInkRowsFindTheGlyphsInTheirLine) {
  // DejaVu Sans at an em of 26 pixels: capitals 1493 / 2048 em = 18.95 pixels tall, standing on
  // the baseline, which lies tmAscent below the line's top.
  Font font{Plain(L"DejaVu Sans", 26)};
  ASSERT_EQ(FaceDrawn(font.handle), L"DejaVu Sans") << "the package fonts-dejavu-core is missing";
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font.handle);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  DeleteDC(dc);

  const dialog::InkRows capitals = dialog::TextInkRows(font.handle, L"HE");
  EXPECT_EQ(capitals.lineHeight, metrics.tmHeight);
  EXPECT_NEAR(capitals.bottom, metrics.tmAscent, 1);
  EXPECT_NEAR(capitals.bottom - capitals.top, 19, 1);

  // a descender reaches below the baseline, a lower-case x not above the capitals
  const dialog::InkRows descender = dialog::TextInkRows(font.handle, L"xg");
  EXPECT_GT(descender.bottom, capitals.bottom + 2);
  EXPECT_GT(descender.top, capitals.top + 2);

  // nothing inked: the whole line
  const dialog::InkRows blank = dialog::TextInkRows(font.handle, L"  ");
  EXPECT_EQ(blank.top, 0);
  EXPECT_EQ(blank.bottom, metrics.tmHeight);
}

}  // namespace
