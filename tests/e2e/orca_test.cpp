// What Orca, the screen reader of Linux desktops, says of the board: the window once at every
// start, each tile the keys move to, and the same after the accessibility bus is restarted.
// Orca speaks through speech-dispatcher, given here a module that writes each utterance to a
// file instead of a voice, so the test reads what a listener would hear.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "accessibility_bus.h"
#include "board.h"
#include "harness.h"

namespace {

using e2e::Ms;

std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_text(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// speech-dispatcher on the runtime directory where Orca's client looks for it, every utterance
// appended to `said` as a line (UTF-8, so that "1-й" arrives whole); no sound device is opened.
std::unique_ptr<e2e::Process> start_speech(const e2e::EnvChanges& env, const std::filesystem::path& dir,
                                           const std::filesystem::path& said) {
  const auto conf = dir / "speechd";
  std::filesystem::create_directories(conf / "modules");
  write_text(conf / "speechd.conf",
             "AddModule \"file\" \"sd_generic\" \"file.conf\"\n"
             "DefaultModule file\nDefaultLanguage \"en\"\n"
             "AudioOutputMethod \"alsa\"\nAudioALSADevice \"null\"\n"
             "LogDir \"" + dir.string() + "\"\n");
  const std::string module =
      "GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> " + said.string() + "\"\n"
      "AddVoice \"en\" \"MALE1\" \"file\"\n"
      "GenericLanguage \"en\" \"en\" \"utf-8\"\n";
  write_text(conf / "modules" / "file.conf", module);
  write_text(conf / "file.conf", module);
  const auto socket_dir = std::filesystem::path(*env.at("XDG_RUNTIME_DIR")) / "speech-dispatcher";
  std::filesystem::create_directories(socket_dir);
  const auto socket = socket_dir / "speechd.sock";
  auto speech = std::make_unique<e2e::Process>(
      std::vector<std::string>{"speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", conf.string(),
                               "--communication-method", "unix_socket", "--socket-path", socket.string()},
      env, dir / "speechd.out", dir / "speechd.err");
  if (!e2e::wait_until([&] { return std::filesystem::exists(socket); }, Ms(10000)))
    throw std::runtime_error("speech-dispatcher did not start:\n" + read_text(dir / "speechd.err"));
  return speech;
}

// Orca on the bus env names, speaking to `said` through speech-dispatcher; returned once it has
// said it is on.
std::unique_ptr<e2e::Process> start_orca(const e2e::EnvChanges& env, const std::filesystem::path& dir,
                                         const std::filesystem::path& said) {
  const std::size_t from = read_text(said).size();
  std::filesystem::create_directories(dir / "orca");
  auto orca = std::make_unique<e2e::Process>(std::vector<std::string>{"orca", "--user-prefs", (dir / "orca").string()},
                                             env, dir / "orca.out", dir / "orca.err");
  if (!e2e::wait_until([&] { return read_text(said).find("Screen reader on", from) != std::string::npos; }, Ms(60000)))
    throw std::runtime_error("Orca did not start:\n" + read_text(dir / "orca.err"));
  return orca;
}

// How often the window was named in `text` ("Tallyo_47 frame.", or "Tallyo line 47 frame." where
// Orca reads the underscore out).
int namings(const std::string& text) {
  int count = 0;
  for (std::size_t at = text.find("47 frame"); at != std::string::npos; at = text.find("47 frame", at + 1)) ++count;
  return count;
}

// The program with Orca, both on a desktop's accessibility bus.
struct ReadAloud {
  ReadAloud() : speech(start_speech(bus.env(), tmp.path(), said)), orca(start_orca(bus.env(), tmp.path(), said)) {
    env["SDL_AUDIODRIVER"] = "dummy";
  }
  std::string heard(std::size_t from = 0) const { return read_text(said).substr(from); }
  // Waits until Orca has said `words` since `from`.
  bool says(const std::string& words, std::size_t from = 0, Ms within = Ms(30000)) const {
    return e2e::wait_until([&] { return heard(from).find(words) != std::string::npos; }, within);
  }
  // Each key waits for what it should bring, so that the words cannot run together.
  void expect_keys_say_tiles(e2e::App& app, std::size_t from) const {
    struct Step {
      const char* key;
      const char* words;
    };
    for (const Step step : {Step{"Home", "0 push button"}, Step{"Right", "1 push button"},
                            Step{"End", "Homepage link"}}) {
      app.key(step.key);
      EXPECT_TRUE(says(step.words, from)) << "after " << step.key << ":\n" << heard(from);
    }
  }

  e2e::XServer server;
  a11y::Bus bus{server};
  e2e::TempDir tmp;
  const std::filesystem::path said = tmp.path() / "said.txt";
  std::unique_ptr<e2e::Process> speech;
  std::unique_ptr<e2e::Process> orca;
  e2e::EnvChanges env = bus.env();
};

void close_well(e2e::App& app) {
  app.request_close();
  const e2e::ExitStatus st = app.wait_exit(Ms(10000));
  EXPECT_TRUE(st.exited_with(0)) << st.describe() << "\n" << app.stderr_text();
}

TEST(Orca, AnnouncesTheWindowThenEachTileTheKeysMoveTo) {
  ReadAloud reader;
  e2e::App app(reader.server, reader.env);
  app.wait_for_window();
  EXPECT_TRUE(reader.says("47 frame")) << reader.heard();
  reader.expect_keys_say_tiles(app, 0);
  close_well(app);
}

// As a child's desktop runs it, Orca there first and the program started again and again, here
// beside the rest of the suite: the window is named at every start, and not twice. The key
// pressed after the naming marks the end of the start: what is said of the window comes before.
TEST(Orca, NamesTheWindowOnceAtEveryStart) {
  ReadAloud reader;
  constexpr int kStarts = 20;
  int named = 0;
  for (int start = 1; start <= kStarts; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    const std::size_t from = reader.heard().size();
    e2e::App app(reader.server, reader.env);
    app.wait_for_window();
    const bool naming = reader.says("47 frame", from);
    app.key("Home");
    EXPECT_TRUE(reader.says("0 push button", from)) << reader.heard(from);
    const std::string start_said = reader.heard(from);
    const int times = namings(start_said.substr(0, start_said.find("0 push button")));
    EXPECT_TRUE(naming && times == 1) << "named " << times << " times:\n" << start_said;
    named += naming && times == 1;
    close_well(app);
  }
  EXPECT_EQ(named, kStarts);
}

// The accessibility bus killed and started again as a desktop's session services do, the Orca of
// the old bus with it: the program joins the new bus, and a new Orca says the tiles the keys move
// to, while the program goes on and ends well.
TEST(Orca, AfterTheBusIsRestartedANewOrcaSaysTheTilesTheKeysMoveTo) {
  ReadAloud reader;
  e2e::App app(reader.server, reader.env);
  app.wait_for_window();
  EXPECT_TRUE(reader.says("47 frame")) << reader.heard();
  reader.bus.restart_accessibility_bus();
  reader.orca->kill_group();
  const std::size_t from = reader.heard().size();
  reader.orca = start_orca(reader.env, reader.tmp.path(), reader.said);
  reader.expect_keys_say_tiles(app, from);
  EXPECT_TRUE(app.ping());
  close_well(app);
}

// Practising, the question and the answer's result are the window's description: Orca says each
// as it changes, the question after the window's name, the result after the click on its tile.
TEST(Orca, InPracticeSaysTheQuestionAndTheResult) {
  ReadAloud reader;
  e2e::App app(reader.server, reader.env, {"--practice=0-10"});
  app.wait_for_window();
  EXPECT_TRUE(reader.says("47 frame")) << reader.heard();
  ASSERT_TRUE(reader.says("Find ")) << reader.heard();
  const std::string said = reader.heard();
  const int question = std::stoi(said.substr(said.find("Find ") + 5));
  const board::Tile& t = board::all_tiles()[question];
  app.click(t.centre_x(), t.centre_y());
  EXPECT_TRUE(reader.says("Right: " + std::to_string(question))) << reader.heard();
  close_well(app);
}

}  // namespace
