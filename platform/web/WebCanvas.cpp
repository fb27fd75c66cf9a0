// Painting through the page's 2D canvas; the text in the built-in font the page loaded.
#include "WebCanvas.h"

#include "WebPage.h"

namespace web {

void PageCanvas::FillRect(int left, int top, int width, int height, backend::Rgb color) {
  if (width > 0 && height > 0) tallyo_page_fill_rect(left, top, width, height, color);
}

void PageCanvas::TextCentered(int left, int top, int width, int height, const backend::Text& text,
                              const backend::Font& font) {
  if (text.empty() || width <= 0 || height <= 0) return;
  // A negative height is the character height, which is the font's em size in pixels.
  const int pixelHeight = font.height < 0 ? -font.height : font.height;
  tallyo_page_text_centered(left, top, width, height, text.data(), text.size(), pixelHeight, font.bold ? 1 : 0,
                            font.color);
}

}  // namespace web
