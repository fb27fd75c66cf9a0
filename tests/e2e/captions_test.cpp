// The first movement over the board captions it correctly, whether it comes the moment the window
// maps, while the fonts may still be opening ahead, or once the window has settled; and whatever
// fonts the system has: with none at all, in the font the program carries. The thread that opens
// the fonts ahead has ended by the time the board is captioned.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "board.h"
#include "failure_image.h"
#include "harness.h"
#include "threads.h"
#include "tile_look.h"

namespace {

struct Case {
  const char* name;
  bool systemFonts;  // else a configuration that names no font directory: fontconfig finds no font
  bool atOnce;       // moved as soon as the window maps, else once it has settled
};

const Case kCases[] = {
    {"NoSystemFontsMovedAtOnce", false, true},
    {"NoSystemFontsMovedOnceSettled", false, false},
    {"SystemFontsMovedAtOnce", true, true},
    {"SystemFontsMovedOnceSettled", true, false},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class FirstMovement : public testing::TestWithParam<Case> {};

TEST_P(FirstMovement, CaptionsTheBoardAndLeavesNoFontThread) {
  e2e::XServer server;
  e2e::TempDir tmp;
  e2e::EnvChanges env;
  if (!GetParam().systemFonts) {
    const auto config = tmp.path() / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>"
                          << (tmp.path() / "cache").string() << "</cachedir></fontconfig>\n";
    env["FONTCONFIG_FILE"] = config.string();
  }
  e2e::App app(server, env);
  if (GetParam().atOnce) {
    app.wait_for_frame();
  } else {
    app.wait_for_window();
  }

  const std::vector<board::Tile>& tiles = board::all_tiles();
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
  e2e::save_image_if_failed(image, GetParam().name);

  EXPECT_FALSE(e2e::thread_named(app.pid(), "fonts ahead").has_value())
      << "the thread that opens fonts ahead outlived the first captions";
}

INSTANTIATE_TEST_SUITE_P(Captions, FirstMovement, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
