// Painting the board on the page's canvas, in device pixels.
#pragma once

#include "backend.h"

namespace web {

class PageCanvas final : public backend::Canvas {
 public:
  void FillRect(int left, int top, int width, int height, backend::Rgb color) override;
  void TextCentered(int left, int top, int width, int height, const backend::Text& text,
                    const backend::Font& font) override;
};

}  // namespace web
