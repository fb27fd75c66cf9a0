// The captions do not depend on the fonts a system has: with none at all, the board is still
// captioned in the font the program carries.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "board.h"
#include "failure_image.h"
#include "harness.h"
#include "tile_look.h"

namespace {

TEST(NoSystemFonts, TheBoardIsStillCaptioned) {
  e2e::XServer server;
  e2e::TempDir tmp;
  // A configuration that names no font directory: fontconfig finds no font.
  const auto config = tmp.path() / "fonts.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>"
                        << (tmp.path() / "cache").string() << "</cachedir></fontconfig>\n";
  e2e::App app(server, {{"FONTCONFIG_FILE", config.string()}});
  app.wait_for_window();

  const std::vector<board::Tile> tiles = board::tiles();
  app.move_to(tiles[0].centre_x(), tiles[0].centre_y());  // captions the board
  EXPECT_TRUE(app.sync());
  app.move_to(tiles[0].x + tiles[0].width, tiles[0].y + tiles[0].height);  // a gap: no tile lit
  EXPECT_TRUE(app.sync());
  const e2e::Image image = app.capture();

  std::ostringstream mismatches;
  int bad = 0;
  for (const board::Tile& tile : tiles) {
    const std::string m = look::mismatch(image, tile, board::kNavy, board::kWhite);
    if (!m.empty() && bad++ < 12) mismatches << "\n  " << m;
  }
  EXPECT_EQ(bad, 0) << mismatches.str();
  e2e::save_image_if_failed(image, "board with no system fonts");
}

}  // namespace
