// Keyboard moves over the board, read from the tile geometry table.
#include "board/KeyboardNavigation.h"

#include <cstdlib>

#include "board/TileTable.h"

namespace {

// Twice the centre, so that tiles of odd widths stay whole numbers.
int DoubleCentreX(int index) {
  const TileBounds bounds = BoundsOf(index);
  return 2 * bounds.left + bounds.width;
}

int RowOf(int index) { return BandOf(index).row; }

// The tile of that row whose centre is nearest horizontally; the leftmost of equals.
int NearestInRow(int row, int doubleCentreX) {
  int best = -1, bestDistance = 0;
  for (int i = 0; i < TileCount; ++i) {
    if (RowOf(i) != row) continue;
    const int distance = std::abs(DoubleCentreX(i) - doubleCentreX);
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

int Vertical(int from, int rowStep) {
  const int row = RowOf(from) + rowStep;
  if (row < 0 || row >= BoardRows) return from;
  return NearestInRow(row, DoubleCentreX(from));
}

int Sideways(int from, int step) {
  const int to = from + step;
  if (to < 0 || to >= TileCount || RowOf(to) != RowOf(from)) return from;
  return to;
}

}  // namespace

int TileAfterMove(int from, TileMove move) {
  switch (move) {
    case TileMove::Left: return Sideways(from, -1);
    case TileMove::Right: return Sideways(from, 1);
    case TileMove::Up: return Vertical(from, -1);
    case TileMove::Down: return Vertical(from, 1);
    case TileMove::Next: return (from + 1) % TileCount;
    case TileMove::Previous: return (from + TileCount - 1) % TileCount;
    case TileMove::First: return 0;
    case TileMove::Last: return TileCount - 1;
  }
  return from;
}
