/*
 * Picks the dialog's font by drawing test text into an off-screen 32-bit bitmap and reading back
 * its pixels. Picture is the shared renderer. DrawsJapanese compares the pixels of two different
 * ideographs, and TextInkRows scans one caption's pixels for rows that hold ink. ChooseDialogFont
 * keeps the requested face when the test passes; otherwise it lists the Shift-JIS faces through
 * CollectFace and JapaneseFace, preferring the usual Japanese UI faces. Each function makes and
 * deletes its own memory DC and selects the previous object back before deleting anything.
 */
#include "dialog/dialog_font_win32.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dialog {
namespace {

// A negative height asks GDI for the character (em) height rather than the cell height, so pixels
// is the text's nominal size.
HFONT CreateFace(const wchar_t* face, int pixels) {
  return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

// The pixels of text drawn black on white from the top left corner of a width x height bitmap,
// the way a control draws its caption.
std::vector<DWORD> Picture(HDC dc, std::wstring_view text, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so pixel row y starts at index y * width, which is
  // how TextInkRows reads it.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // An empty vector tells callers the test could not run: DrawsJapanese then answers false, and
  // TextInkRows falls back to the whole line.
  if (bitmap == nullptr || bits == nullptr) return {};
  HGDIOBJ previous = SelectObject(dc, bitmap);
  RECT area{0, 0, width, height};
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &area,
            DT_SINGLELINE | DT_NOPREFIX | DT_TOP | DT_LEFT);
  // GDI may batch drawing calls, so the flush makes sure the copied bits already hold the text.
  GdiFlush();
  const auto* first = static_cast<const DWORD*>(bits);
  std::vector<DWORD> pixels(first, first + static_cast<size_t>(width) * height);
  // The bitmap is selected out before it is deleted, because a bitmap still selected into a DC
  // cannot be deleted.
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  return pixels;
}

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM faces) {
  std::wstring face = font->lfFaceName;
  // "@" faces are the same fonts turned for vertical writing
  if (!face.empty() && face.front() != L'@') {
    reinterpret_cast<std::vector<std::wstring>*>(faces)->push_back(face);
  }
  // Returning nonzero keeps the enumeration going through every face.
  return 1;
}

// The system's Japanese faces, the usual user-interface faces of Japanese Windows first.
std::wstring JapaneseFace() {
  std::vector<std::wstring> faces;
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONTW wanted{};
  wanted.lfCharSet = SHIFTJIS_CHARSET;
  EnumFontFamiliesExW(dc, &wanted, &CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
  DeleteDC(dc);
  for (const wchar_t* usual : {L"MS UI Gothic", L"Meiryo UI", L"Yu Gothic UI", L"MS PGothic"}) {
    for (const std::wstring& face : faces) {
      if (face == usual) return face;
    }
  }
  // When none of the usual faces is present, the first face found is used; an empty name makes
  // ChooseDialogFont keep the requested font.
  return faces.empty() ? std::wstring() : faces.front();
}

}  // namespace

bool DrawsJapanese(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font);
  const std::vector<DWORD> line = Picture(dc, L"\u7dda", 32, 32);   // 線
  const std::vector<DWORD> width = Picture(dc, L"\u5e45", 32, 32);  // 幅
  SelectObject(dc, previous);
  DeleteDC(dc);
  // Two distinct characters drawn identically means both came out as the same missing-glyph box.
  return !line.empty() && line != width;
}

InkRows TextInkRows(HFONT font, std::wstring_view text) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int height = metrics.tmHeight > 0 ? metrics.tmHeight : 64;
  // With no usable metrics the line is taken as 64 pixels; each character gets two line heights
  // (at least 8 pixels), e.g. 5 characters at height 16 give 160 pixels.
  const int width = std::max(1, static_cast<int>(text.size())) * std::max(8, height * 2);
  const std::vector<DWORD> pixels = Picture(dc, text, width, height);
  SelectObject(dc, previous);
  DeleteDC(dc);
  InkRows rows{0, 0};
  bool found = false;
  for (int y = 0; y < height && !pixels.empty(); ++y) {
    const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
    // The mask drops the top byte, which BI_RGB leaves unused, so only the colour decides whether
    // a pixel holds ink.
    const bool inked = std::any_of(row, row + width, [](DWORD p) { return (p & 0xffffff) != 0xffffff; });
    if (!inked) continue;
    if (!found) rows.top = y;
    found = true;
    rows.bottom = y + 1;
  }
  // Text that inks nothing, such as blanks, counts as filling the whole line, so callers still
  // centre on the line.
  if (!found) rows = InkRows{0, height};
  rows.lineHeight = height;
  return rows;
}

HFONT CreateDialogFont(const wchar_t* face, int pixels) {
  return ChooseDialogFont(face, pixels, DrawsJapanese);
}

HFONT ChooseDialogFont(const wchar_t* face, int pixels,
                       const std::function<bool(HFONT)>& drawsJapanese) {
  HFONT font = CreateFace(face, pixels);
  // A null font from CreateFace skips the test and goes straight to a Japanese face.
  if (font != nullptr && drawsJapanese(font)) return font;
  const std::wstring japanese = JapaneseFace();
  if (japanese.empty()) return font;
  HFONT replacement = CreateFace(japanese.c_str(), pixels);
  // With no replacement available, the original font is returned, even if it is null.
  if (replacement == nullptr) return font;
  if (font != nullptr) DeleteObject(font);
  return replacement;
}

}  // namespace dialog
