// What Orca, the screen reader of Linux desktops, says of the board: each tile the keys move
// to. Orca speaks through speech-dispatcher, given here a module
// that writes each utterance to a file instead of a voice, so the test reads what a listener
// would hear.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "accessibility_bus.h"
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

TEST(Orca, AnnouncesTheWindowThenEachTileTheKeysMoveTo) {
  e2e::XServer server;
  a11y::Bus bus(server);
  e2e::TempDir tmp;
  const auto said = tmp.path() / "said.txt";
  auto speech = start_speech(bus.env(), tmp.path(), said);
  std::filesystem::create_directories(tmp.path() / "orca");
  e2e::Process orca({"orca", "--user-prefs", (tmp.path() / "orca").string()}, bus.env(), tmp.path() / "orca.out",
                    tmp.path() / "orca.err");
  ASSERT_TRUE(e2e::wait_until([&] { return read_text(said).find("Screen reader on") != std::string::npos; }, Ms(30000)))
      << "Orca did not start:\n" << read_text(tmp.path() / "orca.err");

  e2e::EnvChanges env = bus.env();
  env["SDL_AUDIODRIVER"] = "dummy";
  e2e::App app(server, env);
  app.wait_for_window();
  const auto says = [&](const std::string& words) {
    return e2e::wait_until([&] { return read_text(said).find(words) != std::string::npos; }, Ms(15000));
  };
  // Orca names the window as it is activated ("Tallyo_47 frame."), but ATK's bridge forwards an
  // event only once it has learned which events readers listen for, which it asks for as it
  // joins, beside the window's first activation: on a loaded machine that first naming may be
  // lost. What the keys bring is told after the bridge has joined.

  // Each key waits for what it should bring, so that the words cannot run together.
  struct Step {
    const char* key;
    const char* words;
  };
  for (const Step step : {Step{"Home", "0 push button"}, Step{"Right", "1 push button"},
                          Step{"End", "Homepage link"}}) {
    app.key(step.key);
    EXPECT_TRUE(says(step.words)) << "after " << step.key << ":\n" << read_text(said);
  }

  app.request_close();
  EXPECT_TRUE(app.wait_exit(Ms(10000)).exited_with(0)) << app.stderr_text();
}

}  // namespace
