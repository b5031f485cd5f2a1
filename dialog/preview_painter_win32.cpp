/*
 * Paints the preview panel from a PreviewPicture laid out at 96 DPI, scaling every coordinate and
 * layout number by dpi / 96. Everything is drawn on an off-screen bitmap that one BitBlt then
 * copies to the panel, so the field, frame, guide, pattern and notes appear together. The layers
 * are drawn in that order, each over the ones before it.
 */
#include "dialog/preview_painter_win32.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dialog/controls_win32.h"
#include "dialog/description.h"

namespace dialog::detail {
namespace {

COLORREF Colour(Rgb rgb) {
  return RGB(rgb.red, rgb.green, rgb.blue);
}

// Draws with the pen given, then deletes it.
void DrawPolylines(HDC dc, const std::vector<PreviewPolyline>& polylines, HPEN pen, int dpi) {
  // The pen is deleted only after the previous object is selected back, because a selected pen
  // cannot be deleted.
  HGDIOBJ previous = SelectObject(dc, pen);
  std::vector<POINT> points;
  for (const PreviewPolyline& polyline : polylines) {
    points.clear();
    for (const PreviewPoint& point : polyline) {
      // At 144 DPI, for example, x = 10.3 becomes lround(15.45) = 15.
      points.push_back(POINT{static_cast<LONG>(std::lround(point.x * dpi / 96.0)),
                             static_cast<LONG>(std::lround(point.y * dpi / 96.0))});
    }
    // A single point is doubled so that Polyline draws it as a dot.
    if (points.size() == 1) points.push_back(points.front());  // a dot
    if (points.size() >= 2) Polyline(dc, points.data(), static_cast<int>(points.size()));
  }
  SelectObject(dc, previous);
  DeleteObject(pen);
}

}  // namespace

void PaintPreview(HWND panel, const PreviewPicture& picture, int dpi, HFONT noteFont) {
  // MulDiv rounds, e.g. 3 pixels at 144 DPI give 5, from 4.5.
  const auto scale = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
  PAINTSTRUCT paint;
  HDC screen = BeginPaint(panel, &paint);
  RECT client;
  GetClientRect(panel, &client);
  // The client rectangle starts at (0, 0), so right and bottom are the width and the height.
  const int width = client.right;
  const int height = client.bottom;
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ previousBitmap = SelectObject(dc, bitmap);

  HBRUSH field = CreateSolidBrush(Colour(kPreviewFieldColour));
  FillRect(dc, &client, field);
  DeleteObject(field);
  HBRUSH border = CreateSolidBrush(Colour(kPreviewBorderColour));
  FrameRect(dc, &client, border);
  DeleteObject(border);

  // The pen is at least 1 pixel wide, so the lines never vanish at a low DPI.
  const int lineWidth = std::max(1, scale(kPreviewLineWidth));
  DrawPolylines(dc, picture.guide, CreatePen(PS_SOLID, lineWidth, Colour(kPreviewGuideColour)),
                dpi);
  DrawPolylines(dc, picture.lines, CreatePen(PS_SOLID, lineWidth, Colour(kPreviewLineColour)),
                dpi);

  HGDIOBJ previousFont = SelectObject(dc, noteFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, Colour(kPreviewNoteColour));
  // the band at the bottom that the picture leaves free for its notes
  const int lineHeight = scale(kPreviewNoteLine);
  const int margin = scale(kPreviewNoteMargin);
  // The notes are stacked upward from kPreviewNoteBottom above the bottom edge, so the last note
  // ends there and more notes start higher.
  int top = height - scale(kPreviewNoteBottom) - lineHeight * static_cast<int>(picture.notes.size());
  for (const std::u16string& note : picture.notes) {
    const std::wstring text = Wide(note);
    RECT line{margin, top, width - margin, top + lineHeight};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &line,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    top += lineHeight;
  }
  SelectObject(dc, previousFont);

  // The whole bitmap is copied at once, which keeps the panel from showing half-drawn layers.
  BitBlt(screen, 0, 0, width, height, dc, 0, 0, SRCCOPY);
  SelectObject(dc, previousBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EndPaint(panel, &paint);
}

}  // namespace dialog::detail
