// The preset dialog's font on Windows.
//
// The dialog asks for Tahoma. Tahoma itself has no Japanese glyphs; on a Japanese Windows the
// system's font linking draws them from a Japanese face. Where nothing does (a Wine with a Tahoma
// but no linked Japanese face, for instance), every caption would show missing-glyph boxes, so
// the dialog takes a Japanese face of the system instead.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

namespace dialog {

// True when text drawn in font shows two different Japanese characters differently: without the
// glyphs (and without a linked face that has them) both come out as the same missing-glyph box.
bool DrawsJapanese(HFONT font);

// The rows of pixels that text drawn in font inks, counted from the top of its line (the top of
// the rectangle DrawText draws it in): [top, bottom). A face with a tall line puts the glyphs
// well below the line's top, so placing text by its line would leave it off centre or cut off.
struct InkRows {
  int top = 0;
  int bottom = 0;
  int lineHeight = 0;  // the font's line (tmHeight)
};
InkRows TextInkRows(HFONT font, std::wstring_view text);

// A font of the given face and character height (pixels, as for the em square) when it draws
// Japanese; otherwise the same height in a Japanese face of the system (the preferred face when
// none is found). The caller deletes the font with DeleteObject.
HFONT CreateDialogFont(const wchar_t* face, int pixels);

// CreateDialogFont with the test for Japanese glyphs given, so that both ways of the choice can
// be tried whatever fonts the system at hand has.
HFONT ChooseDialogFont(const wchar_t* face, int pixels,
                       const std::function<bool(HFONT)>& drawsJapanese);

}  // namespace dialog
