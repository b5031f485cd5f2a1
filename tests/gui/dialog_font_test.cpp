// The dialog's font on Windows: Tahoma where it shows Japanese (itself or through font linking),
// a Japanese face of the system where it would show boxes.
#include <gtest/gtest.h>

#include <string>

#include "dialog_font_win32.h"

namespace {

HFONT Plain(const wchar_t* face) {
  return CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

LOGFONTW Description(HFONT font) {
  LOGFONTW description{};
  GetObjectW(font, sizeof description, &description);
  return description;
}

// Deletes the fonts a test makes.
struct Font {
  HFONT handle;
  ~Font() {
    if (handle != nullptr) DeleteObject(handle);
  }
};

TEST(DialogFont, DialogFontDrawsJapanese) {
  Font font{platform::CreateDialogFont(L"Tahoma", 13)};
  ASSERT_NE(font.handle, nullptr);
  EXPECT_TRUE(platform::DrawsJapanese(font.handle));
  EXPECT_EQ(Description(font.handle).lfHeight, -13);
}

TEST(DialogFont, TahomaIsKeptWhereItDrawsJapanese) {
  Font plain{Plain(L"Tahoma")};
  if (!platform::DrawsJapanese(plain.handle)) GTEST_SKIP() << "Tahoma shows boxes here";
  Font font{platform::CreateDialogFont(L"Tahoma", 13)};
  EXPECT_EQ(std::wstring(Description(font.handle).lfFaceName), L"Tahoma");
}

TEST(DialogFont, FaceWithoutJapaneseIsReplacedByOneWithIt) {
  // Latin faces that a Linux host lends to Wine; none of them has Japanese glyphs.
  const wchar_t* latinFace = nullptr;
  for (const wchar_t* face : {L"DejaVu Sans", L"Liberation Sans", L"Nimbus Sans"}) {
    Font plain{Plain(face)};
    if (!platform::DrawsJapanese(plain.handle)) {
      latinFace = face;
      break;
    }
  }
  if (latinFace == nullptr) GTEST_SKIP() << "no face without Japanese glyphs found";

  Font font{platform::CreateDialogFont(latinFace, 13)};
  ASSERT_NE(font.handle, nullptr);
  EXPECT_TRUE(platform::DrawsJapanese(font.handle));
  const LOGFONTW description = Description(font.handle);
  EXPECT_NE(std::wstring(description.lfFaceName), latinFace);
  EXPECT_EQ(description.lfHeight, -13);
}

}  // namespace
