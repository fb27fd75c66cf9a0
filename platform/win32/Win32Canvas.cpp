// Painting with GDI: solid rectangles and centred one-line captions drawn with the wide calls,
// so that Cyrillic letters show as written.
#include "Win32Canvas.h"

namespace win32 {

FontCache::~FontCache() {
  for (auto& [key, font] : fonts_) DeleteObject(font);
}

HFONT FontCache::Get(const backend::Font& font) {
  const Key key{font.name, font.height, font.bold};
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const HFONT made =
      CreateFontW(font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                  reinterpret_cast<const wchar_t*>(font.name.c_str()));
  fonts_[key] = made;
  return made;
}

void GdiCanvas::FillRect(int left, int top, int width, int height, backend::Rgb color) {
  // COLORREF is 0x00BBGGRR too.
  SetDCBrushColor(dc_, color);
  const RECT rect{left, top, left + width, top + height};
  ::FillRect(dc_, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void GdiCanvas::TextCentered(int left, int top, int width, int height, const backend::Text& text,
                             const backend::Font& font) {
  const HFONT hfont = fonts_.Get(font);
  if (!hfont) return;  // no font: the caption is left out, never an error
  const HGDIOBJ previous = SelectObject(dc_, hfont);
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, font.color);
  RECT rect{left, top, left + width, top + height};
  DrawTextW(dc_, reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()), &rect,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc_, previous);
}

}  // namespace win32
