// Makes the picture the AppStream metadata shows: the program started on a private X server, the
// pointer moved over the tiles (which turns the opening picture into the board) and then rested
// on 56, the client area saved as PPM. Run by tools/make-screenshot, not by the tests.
//
//     e2e_screenshot PROGRAM OUT.ppm
#include <exception>
#include <iostream>

#include "board.h"
#include "harness.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: e2e_screenshot PROGRAM OUT.ppm\n";
    return 2;
  }
  try {
    e2e::XServer server;
    e2e::App app(server, {}, {}, argv[1]);
    app.wait_for_window();
    const board::Tile tile = board::tiles().at(56);
    app.move_to(tile.x + 2, tile.y + 2);
    app.move_to(tile.centre_x(), tile.centre_y());
    app.sync();
    if (!app.capture().save_ppm(argv[2])) {
      std::cerr << "e2e_screenshot: cannot write " << argv[2] << "\n";
      return 1;
    }
  } catch (const std::exception& error) {
    std::cerr << "e2e_screenshot: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
