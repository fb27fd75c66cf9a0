// Which tile the keyboard moves to from another, by the board's geometry and index order.
#pragma once

enum class TileMove { Left, Right, Up, Down, Next, Previous, First, Last };

// The tile reached from `from` by the move. Left and Right stay put at the row's ends, Up and
// Down on the top and bottom rows; Next and Previous wrap around the index order.
int TileAfterMove(int from, TileMove move);
