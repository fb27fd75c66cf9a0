// The board as a screen reader meets it on a Linux desktop with an accessibility bus: the
// window a frame of 113 named buttons and a link in tile order, each where it is painted at any
// scale, found by hit testing, its action heard at the device, the focus following the keys. A
// bus that is not there, or goes away, changes nothing else (and none is started for us);
// questions with bad arguments get empty answers. A restarted bus is joined again with the whole
// tree; one that cannot be joined leaves the program as it is without a bus, and one that never
// answers does not keep it from ending.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "accessibility_bus.h"
#include "audio.h"
#include "board.h"
#include "fit.h"
#include "harness.h"
#include "tile_look.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>

namespace {

using e2e::Ms;

std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

// The program's standard error less the two lines SDL's disk driver always writes.
std::string without_disk_driver_notice(const std::string& err) {
  std::string rest;
  for (const std::string& line : lines_of(err))
    if (line.find("SDL disk i/o audio driver") == std::string::npos &&
        line.find("Writing to file") == std::string::npos)
      rest += line + "\n";
  return rest;
}

// Whether the recording has reached the device, whole.
bool heard(const std::filesystem::path& device, const std::string& recording) {
  const std::string data = audio::recording(recording).data;
  return audio::wait_for_stream(
             device, [&](const audio::Stream& s) { return s.find(data).has_value(); }, Ms(10000))
      .has_value();
}

// The program on its own X server, its sound going to a file, with or without a desktop's
// accessibility bus.
enum class Buses { Neither, SessionOnly, Both };

struct Desktop {
  explicit Desktop(Buses buses, const std::string& resources = "", e2e::EnvChanges extra = {},
                   std::vector<std::string> args = {}) {
    server.set_resources(resources);
    if (buses != Buses::Neither)
      bus = std::make_unique<a11y::Bus>(server, buses == Buses::Both ? a11y::Bus::Accessibility::Bus
                                                                     : a11y::Bus::Accessibility::SessionOnly);
    e2e::EnvChanges env = bus ? bus->env() : a11y::no_bus_env();
    env["SDL_AUDIODRIVER"] = "disk";
    env["SDL_DISKAUDIOFILE"] = device.string();
    for (auto& [name, value] : extra) env[name] = value;
    app = std::make_unique<e2e::App>(server, env, std::move(args));
    app->wait_for_window();
  }

  e2e::RunResult ask(const std::vector<std::string>& args) const {
    e2e::RunResult r = bus->ask(args);
    EXPECT_TRUE(r.status.exited_with(0)) << r.status.describe() << " for " << args[0] << ":\n" << r.err;
    return r;
  }

  // Closes the window as a person would; the program ends well.
  void close() {
    app->request_close();
    const e2e::ExitStatus st = app->wait_exit(Ms(10000));
    EXPECT_TRUE(st.exited_with(0)) << st.describe() << "\nstderr:\n" << app->stderr_text();
  }

  e2e::TempDir tmp;
  const std::filesystem::path device = tmp.path() / "device.raw";
  e2e::XServer server;
  std::unique_ptr<a11y::Bus> bus;
  std::unique_ptr<e2e::App> app;
};

TEST(ScreenReader, FindsAFrameOfNamedButtonsAndALinkInTileOrderWherePaintedAtEachScale) {
  struct Case {
    const char* resources;
    int scale;
  };
  const std::vector<std::string> names = board::spoken_names();
  for (const Case c : {Case{"", 1}, Case{"Xft.dpi:\t192\n", 2}}) {
    SCOPED_TRACE("scale " + std::to_string(c.scale));
    Desktop desktop(Buses::Both, c.resources);
    const e2e::Rect client = desktop.app->geometry();
    const std::vector<std::string> lines = lines_of(desktop.ask({"tree"}).out);
    ASSERT_EQ(lines.size(), 2 + names.size()) << desktop.ask({"tree"}).out;
    EXPECT_EQ(lines[0], "application\tapplication\t1");
    const std::vector<std::string> frame = fields_of(lines[1]);
    ASSERT_GE(frame.size(), 6u);
    EXPECT_EQ(frame[0], "Tallyo_47");
    EXPECT_EQ(frame[1], "frame");
    EXPECT_EQ(frame[2] + " " + frame[3] + " " + frame[4] + " " + frame[5],
              std::to_string(client.x) + " " + std::to_string(client.y) + " " + std::to_string(client.width) +
                  " " + std::to_string(client.height));
    for (const board::Tile& t : board::all_tiles()) {
      const std::vector<std::string> child = fields_of(lines[2 + static_cast<std::size_t>(t.index)]);
      ASSERT_GE(child.size(), 6u) << lines[2 + static_cast<std::size_t>(t.index)];
      EXPECT_EQ(child[0], names[static_cast<std::size_t>(t.index)]) << "tile " << t.index;
      EXPECT_EQ(child[1], t.index == board::kTileCount - 1 ? "link" : "push button") << "tile " << t.index;
      const std::string painted =
          std::to_string(client.x + c.scale * t.x) + " " + std::to_string(client.y + c.scale * t.y) + " " +
          std::to_string(c.scale * t.width) + " " + std::to_string(c.scale * t.height);
      EXPECT_EQ(child[2] + " " + child[3] + " " + child[4] + " " + child[5], painted) << "tile " << t.index;
    }
    // Hit testing at tile 56's centre on the screen.
    const board::Tile t56 = board::all_tiles()[56];
    const int x = client.x + c.scale * t56.x + c.scale * t56.width / 2;
    const int y = client.y + c.scale * t56.y + c.scale * t56.height / 2;
    EXPECT_EQ(desktop.ask({"at", std::to_string(x), std::to_string(y)}).out, "56\n");
    desktop.close();
  }
}

// Full screen, the reader finds each tile where the fitted board paints it, and back in the
// window where the window paints it again.
TEST(ScreenReader, FullScreenTheTilesAreFoundWhereTheFittedBoardPaintsThem) {
  Desktop desktop(Buses::Both);
  const e2e::Rect windowed = desktop.app->geometry();
  const int width = desktop.server.screen_width(), height = desktop.server.screen_height();
  const board::Fit fit(width, height);
  const board::Tile& t56 = board::all_tiles()[56];
  const auto told56 = [&] {
    for (const std::string& line : lines_of(desktop.ask({"tree"}).out))
      if (line.rfind("56\t", 0) == 0) return line;
    return std::string();
  };
  const auto place = [](int x, int y, int w, int h) {
    return "56\tpush button\t" + std::to_string(x) + "\t" + std::to_string(y) + "\t" + std::to_string(w) +
           "\t" + std::to_string(h);
  };
  desktop.app->key("F11");
  const e2e::Rect r = fit.tile(t56);
  const std::string full = place(r.x, r.y, r.width, r.height);
  std::string told;
  // Its name, role and place; its states after them.
  e2e::wait_until([&] { return (told = told56()).rfind(full + "\t", 0) == 0; }, Ms(10000), Ms(200));
  EXPECT_EQ(told.substr(0, full.size() + 1), full + "\t") << "on a " << width << " x " << height << " screen";
  EXPECT_EQ(desktop.ask({"at", std::to_string(r.x + r.width - 1), std::to_string(r.y + r.height - 1)}).out,
            "56\n");
  EXPECT_NE(desktop.ask({"at", std::to_string(r.x - 1), std::to_string(r.y)}).out, "56\n")
      << "the gap beside it";

  desktop.app->key("Escape");
  const std::string back = place(windowed.x + t56.x, windowed.y + t56.y, t56.width, t56.height);
  e2e::wait_until([&] { return (told = told56()).rfind(back + "\t", 0) == 0; }, Ms(10000), Ms(200));
  EXPECT_EQ(told.substr(0, back.size() + 1), back + "\t");
  desktop.close();
}

TEST(ScreenReader, AMovedWindowsTilesAreFoundWhereTheyNowAre) {
  Desktop desktop(Buses::Both);
  const e2e::Rect before = desktop.app->geometry();
  XMoveWindow(desktop.server.display(), desktop.app->window(), before.x / 2, before.y / 2 + 40);
  XFlush(desktop.server.display());
  e2e::Rect after;
  ASSERT_TRUE(e2e::wait_until(
      [&] {
        after = desktop.app->geometry();
        return after.x != before.x || after.y != before.y;
      },
      Ms(5000)))
      << "the window did not move";
  const board::Tile t = board::all_tiles()[56];
  const std::string expected =
      "56\tpush button\t" + std::to_string(after.x + t.x) + "\t" + std::to_string(after.y + t.y);
  std::string told;
  e2e::wait_until(
      [&] {
        for (const std::string& line : lines_of(desktop.ask({"tree"}).out))
          if (line.rfind("56\t", 0) == 0) told = line;
        return told.rfind(expected, 0) == 0;
      },
      Ms(10000), Ms(200));
  EXPECT_EQ(told.substr(0, expected.size()), expected) << "moved from " << before.x << "," << before.y;
  desktop.close();
}

TEST(ScreenReader, ATilesActionIsHeardAsAClickWouldBe) {
  Desktop desktop(Buses::Both);
  EXPECT_EQ(desktop.ask({"act", "56"}).out, "click\tTrue\n");
  EXPECT_TRUE(heard(desktop.device, "NUM_56")) << "NUM_56 was not heard\n" << desktop.app->stderr_text();
  desktop.close();
}

TEST(ScreenReader, TheFocusFollowsTheKeysAndAReadersFocusRequestLightsTheTile) {
  Desktop desktop(Buses::Both);
  const auto heardFile = desktop.tmp.path() / "focus.txt";
  auto listener = desktop.bus->listen(heardFile);
  ASSERT_TRUE(
      e2e::wait_until([&] { return read_text(heardFile).find("ready") != std::string::npos; }, Ms(15000)))
      << "the listener did not start:\n"
      << read_text(heardFile.string() + ".err");
  desktop.app->key("Home");
  desktop.app->key("Right");
  auto focused_now = [&] {
    std::vector<std::string> gained;
    for (const std::string& line : lines_of(read_text(heardFile))) {
      const std::vector<std::string> f = fields_of(line);
      if (f.size() == 2 && f[1] == "1") gained.push_back(f[0]);
    }
    return gained;
  };
  const std::vector<std::string> keys{"0", "1"};
  EXPECT_TRUE(e2e::wait_until([&] { return focused_now().size() >= 2; }, Ms(10000)));
  EXPECT_EQ(focused_now(), keys) << read_text(heardFile);
  EXPECT_NE(read_text(heardFile).find("0\t0"), std::string::npos) << "0 did not lose the focus";

  // The reader asks for 57: it is the hot tile, lit as the keys would light it.
  EXPECT_EQ(desktop.ask({"focus", "57"}).out, "True\n");
  const std::vector<std::string> then{"0", "1", "57"};
  EXPECT_TRUE(e2e::wait_until([&] { return focused_now().size() >= 3; }, Ms(10000)));
  EXPECT_EQ(focused_now(), then) << read_text(heardFile);
  ASSERT_TRUE(desktop.app->sync());
  EXPECT_EQ(look::mismatch(desktop.app->capture(), board::all_tiles()[57], board::kWhite, board::kNavy), "");
  desktop.close();
}

// In practice the window's description tells the reader what is said: the question, then, after
// the reader's own press of the right tile, the result; the tiles keep their names.
TEST(ScreenReader, InPracticeIsToldTheQuestionAndTheAnswersResult) {
  Desktop desktop(Buses::Both, "", {}, {"--practice=0-10"});
  const auto toldFile = desktop.tmp.path() / "told.txt";
  auto listener = desktop.bus->listen(toldFile, "told");
  ASSERT_TRUE(
      e2e::wait_until([&] { return read_text(toldFile).find("ready") != std::string::npos; }, Ms(15000)))
      << read_text(toldFile.string() + ".err");
  std::string question;
  ASSERT_TRUE(e2e::wait_until(
      [&] {
        question = desktop.ask({"description"}).out;
        return question.starts_with("Find ");
      },
      Ms(15000), Ms(200)))
      << "the question was not told: " << question;
  const std::string tile = question.substr(5, question.size() - 6);
  EXPECT_EQ(desktop.ask({"act", tile}).out, "click\tTrue\n");
  EXPECT_TRUE(e2e::wait_until(
      [&] { return read_text(toldFile).find("Right: " + tile + "\n") != std::string::npos; }, Ms(10000)))
      << read_text(toldFile);
  EXPECT_TRUE(heard(desktop.device, "PRAISE")) << "the praise was not heard";
  EXPECT_EQ(desktop.ask({"child", "56"}).out, "56\n");
  desktop.close();
}

TEST(ScreenReader, QuestionsWithBadArgumentsGetEmptyAnswers) {
  Desktop desktop(Buses::Both);
  const e2e::Rect client = desktop.app->geometry();
  struct Case {
    std::vector<std::string> question;
    std::string answer;
  };
  const std::vector<Case> cases{
      {{"child", "113"}, "none\n"},
      {{"child", "-1"}, "none\n"},
      {{"child", "1000000"}, "none\n"},
      {{"child", "112"}, "Homepage\n"},
      {{"at", std::to_string(client.x - 1), std::to_string(client.y)}, "none\n"},  // left of the window
      {{"at", "-5000", "-5000"}, "none\n"},
      {{"at", std::to_string(client.x + 2), std::to_string(client.y + 2)}, "none\n"},  // the margin
  };
  for (const Case& c : cases)
    EXPECT_EQ(desktop.ask(c.question).out, c.answer) << c.question[0] << " " << c.question[1];
  EXPECT_TRUE(desktop.app->ping()) << "the program stopped answering";
  EXPECT_EQ(lines_of(desktop.ask({"tree"}).out).size(), 2u + board::kTileCount);
  desktop.close();
}

TEST(ScreenReader, WithoutABusOrWithTheBridgeTurnedOffTheProgramIsAsBefore) {
  struct Case {
    const char* what;
    Buses buses;
    e2e::EnvChanges env;
  };
  for (const Case& c : {Case{"no bus at all", Buses::Neither, {}},
                        Case{"a session bus without an accessibility bus", Buses::SessionOnly, {}},
                        Case{"NO_AT_BRIDGE=1", Buses::Both, {{"NO_AT_BRIDGE", "1"}}}}) {
    SCOPED_TRACE(c.what);
    Desktop desktop(c.buses, "", c.env);
    if (c.buses == Buses::Both) {
      const e2e::RunResult r = desktop.bus->ask({"--wait", "3", "tree"});
      EXPECT_TRUE(r.status.exited_with(2)) << "the window is on the bus: " << r.status.describe() << "\n"
                                           << r.out;
    }
    const board::Tile t = board::all_tiles()[56];
    desktop.app->click(t.centre_x(), t.centre_y());
    EXPECT_TRUE(heard(desktop.device, "NUM_56")) << "a click on 56 was not heard";
    // The program did not start an accessibility bus where the desktop runs none.
    if (c.buses == Buses::SessionOnly) {
      EXPECT_FALSE(desktop.bus->accessibility_bus_runs());
    }
    desktop.close();
    EXPECT_EQ(without_disk_driver_notice(desktop.app->stderr_text()), "");
  }
}

TEST(ScreenReader, TheBusesKilledMidSessionLeaveTheProgramAnsweringAndSpeaking) {
  Desktop desktop(Buses::Both);
  ASSERT_EQ(lines_of(desktop.ask({"tree"}).out).size(), 2u + board::kTileCount);
  desktop.bus->kill_accessibility_bus();
  desktop.bus->kill_session_bus();
  const board::Tile t = board::all_tiles()[56];
  desktop.app->click(t.centre_x(), t.centre_y());
  EXPECT_TRUE(heard(desktop.device, "NUM_56")) << "a click on 56 was not heard";
  desktop.app->key("Home");
  desktop.app->key("Return");
  EXPECT_TRUE(heard(desktop.device, "NUM_0")) << "Return on 0 was not heard";
  EXPECT_TRUE(desktop.app->ping());
  desktop.close();
}

// The tree as a new client of the bus finds it, once the window is there: the lines of "tree".
std::vector<std::string> tree_found(const Desktop& desktop) {
  std::vector<std::string> lines;
  e2e::wait_until(
      [&] {
        const e2e::RunResult r = desktop.bus->ask({"--wait", "2", "tree"});
        lines = r.status.exited_with(0) ? lines_of(r.out) : std::vector<std::string>{};
        return lines.size() == 2u + board::kTileCount;
      },
      Ms(30000), Ms(200));
  return lines;
}

// Names and places of every tile as the client lists them, against the board where painted.
void expect_every_tile_where_painted(const std::vector<std::string>& lines, const e2e::Rect& client) {
  ASSERT_EQ(lines.size(), 2u + board::kTileCount);
  const std::vector<std::string> names = board::spoken_names();
  for (const board::Tile& t : board::all_tiles()) {
    const std::vector<std::string> child = fields_of(lines[2 + static_cast<std::size_t>(t.index)]);
    ASSERT_GE(child.size(), 6u);
    EXPECT_EQ(child[0], names[static_cast<std::size_t>(t.index)]) << "tile " << t.index;
    EXPECT_EQ(child[2] + " " + child[3], std::to_string(client.x + t.x) + " " + std::to_string(client.y + t.y))
        << "tile " << t.index;
  }
}

TEST(ScreenReader, ARestartedBusIsJoinedAgainWithTheWholeTree) {
  Desktop desktop(Buses::Both);
  ASSERT_EQ(tree_found(desktop).size(), 2u + board::kTileCount);
  desktop.bus->restart_accessibility_bus();
  expect_every_tile_where_painted(tree_found(desktop), desktop.app->geometry());

  // The focus follows the keys on the new bus, and the program goes on speaking.
  const auto heardFile = desktop.tmp.path() / "focus.txt";
  auto listener = desktop.bus->listen(heardFile);
  ASSERT_TRUE(e2e::wait_until([&] { return read_text(heardFile).find("ready") != std::string::npos; }, Ms(15000)))
      << read_text(heardFile.string() + ".err");
  desktop.app->key("Home");
  desktop.app->key("Right");
  EXPECT_TRUE(e2e::wait_until([&] { return read_text(heardFile).find("1\t1") != std::string::npos; }, Ms(15000)))
      << read_text(heardFile);
  EXPECT_NE(read_text(heardFile).find("0\t1"), std::string::npos) << read_text(heardFile);
  EXPECT_EQ(desktop.ask({"act", "56"}).out, "click\tTrue\n");
  EXPECT_TRUE(heard(desktop.device, "NUM_56")) << "NUM_56 was not heard";
  desktop.close();
  EXPECT_EQ(without_disk_driver_notice(desktop.app->stderr_text()), "");
}

TEST(ScreenReader, ANewBusThatCannotBeJoinedLeavesTheProgramWorkingWithAtMostOneLineSaid) {
  for (const char* mode : {"number", "nonsense", "vanish"}) {
    SCOPED_TRACE(mode);
    Desktop desktop(Buses::Both);
    ASSERT_EQ(tree_found(desktop).size(), 2u + board::kTileCount);
    const auto out = desktop.tmp.path() / "stand-in.out";
    auto fake = desktop.bus->replace_accessibility_bus_with(mode, out);
    EXPECT_TRUE(e2e::wait_until([&] { return read_text(out).find("asked") != std::string::npos; }, Ms(30000)))
        << "the program did not ask where the new bus is:\n" << read_text(out.string() + ".err");
    const board::Tile t = board::all_tiles()[56];
    desktop.app->click(t.centre_x(), t.centre_y());
    EXPECT_TRUE(heard(desktop.device, "NUM_56")) << "a click on 56 was not heard";
    EXPECT_TRUE(desktop.app->ping());
    // A bus that can be joined, after that, is.
    fake.reset();
    desktop.bus->restart_accessibility_bus();
    EXPECT_EQ(tree_found(desktop).size(), 2u + board::kTileCount);
    desktop.close();
    EXPECT_LE(lines_of(without_disk_driver_notice(desktop.app->stderr_text())).size(), 1u)
        << desktop.app->stderr_text();
  }
}

// A bus that takes the connection and never says a word: a socket listening, that no one reads.
// A desktop's hung bus, or dbus-launch stuck behind a busy X server, looks the same.
class SilentBus {
 public:
  explicit SilentBus(const std::filesystem::path& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (fd_ < 0 || bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 8) != 0)
      throw std::runtime_error("the silent bus could not listen at " + path.string());
  }
  ~SilentBus() { close(fd_); }
  SilentBus(const SilentBus&) = delete;
  SilentBus& operator=(const SilentBus&) = delete;

 private:
  int fd_;
};

TEST(ScreenReader, ABusThatNeverAnswersDoesNotKeepTheProgramFromEnding) {
  e2e::TempDir tmp;
  const SilentBus bus(tmp.path() / "bus");
  Desktop desktop(Buses::Neither, "", {{"AT_SPI_BUS_ADDRESS", "unix:path=" + (tmp.path() / "bus").string()}});
  const board::Tile t = board::all_tiles()[56];
  desktop.app->click(t.centre_x(), t.centre_y());
  EXPECT_TRUE(heard(desktop.device, "NUM_56")) << "a click on 56 was not heard";
  // The bridge's thread is still waiting for the bus's first answer, as libdbus would for 25 s.
  desktop.close();
}

}  // namespace
