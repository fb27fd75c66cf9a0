// Where the board should lie full screen, worked out apart from the program: the largest scale
// at which its 399 x 279 pixels fit the screen whole, centred; each edge of a tile scaled on its
// own, halves rounded up, so that neighbours stay neighbours.
#pragma once

#include "board.h"
#include "harness.h"

namespace board {

class Fit {
 public:
  Fit(int width, int height) {
    const bool widthLimits =
        static_cast<long long>(width) * kHeight <= static_cast<long long>(height) * kWidth;
    num_ = widthLimits ? width : height;
    den_ = widthLimits ? kWidth : kHeight;
    left_ = (width - scaled(kWidth)) / 2;
    top_ = (height - scaled(kHeight)) / 2;
  }
  int x(int designed) const { return left_ + scaled(designed); }
  int y(int designed) const { return top_ + scaled(designed); }
  e2e::Rect tile(const Tile& t) const {
    return {x(t.x), y(t.y), x(t.x + t.width) - x(t.x), y(t.y + t.height) - y(t.y)};
  }

 private:
  static constexpr int kWidth = kRight + kMargin, kHeight = kBottom + kMargin;  // the board's client area
  int scaled(int designed) const { return static_cast<int>((designed * num_ + den_ / 2) / den_); }
  long long num_ = 1, den_ = 1;
  int left_ = 0, top_ = 0;
};

}  // namespace board
