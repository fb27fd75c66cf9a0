// Practice in the Windows program under Wine: the question after the greeting, a click on its
// tile praised and followed by a new question, a wrong tile saying itself before the question
// comes again. winmm goes to ALSA and ALSA into a capture file, where each recording must appear
// bit for bit, in order (the capture keeps order, not time).
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "alsa_capture.h"
#include "audio.h"
#include "board.h"
#include "harness.h"
#include "target.h"

namespace {

using audio::Stream;
using e2e::Ms;

const std::string& recording(const std::string& name) {
  static std::map<std::string, std::string> loaded;
  auto it = loaded.find(name);
  if (it == loaded.end()) it = loaded.emplace(name, audio::recording(name).data).first;
  return it->second;
}

std::string tile_recording(int tile) { return "NUM_" + std::to_string(tile); }

class WinePractice : public testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::under_wine()) GTEST_SKIP() << "the ALSA capture is for the Windows build under Wine";
    e2e::EnvChanges env = capture_.env();
    env["TZ"] = audio::tz_for_local_hour(9);
    app_ = std::make_unique<e2e::App>(server_, env, std::vector<std::string>{"--practice=0-10"});
    app_->wait_for_window();
  }

  // The first of the named recordings found whole at or after `from`: its name and the offset
  // past it; nothing should come between.
  std::pair<std::string, size_t> next_of(const std::vector<std::string>& names, size_t from) {
    std::pair<std::string, size_t> found;
    const bool heard = e2e::wait_until(
        [&] {
          const Stream s = capture_.stream();
          size_t best = std::string::npos;
          for (const std::string& name : names)
            if (auto at = s.find(recording(name), from); at && *at < best) {
              best = *at;
              found = {name, *at + recording(name).size()};
            }
          return best != std::string::npos;
        },
        Ms(30000), Ms(50));
    if (!heard) throw std::runtime_error("none of " + names.front() + "... heard: " + described(from));
    EXPECT_TRUE(capture_.stream().silent(from, found.second - recording(found.first).size()))
        << "something before " << found.first << ": " << described(from);
    return found;
  }
  size_t hear(const std::string& name, size_t from) { return next_of({name}, from).second; }
  std::pair<int, size_t> question(size_t from) {
    std::vector<std::string> names;
    for (int tile = 0; tile <= 10; ++tile) names.push_back(tile_recording(tile));
    const auto [name, end] = next_of(names, from);
    return {std::stoi(name.substr(4)), end};
  }

  std::string described(size_t from) const {
    const Stream s = capture_.stream();
    std::ostringstream out;
    out << "capture of " << s.size() << " bytes;";
    for (int tile = 0; tile <= 102; ++tile)
      for (auto at = s.find(recording(tile_recording(tile)), from); at;
           at = s.find(recording(tile_recording(tile)), *at + 2))
        out << " " << tile_recording(tile) << " at " << *at << ";";
    for (const char* words : {"PRAISE", "GOOD_MORN"})
      for (auto at = s.find(recording(words), from); at; at = s.find(recording(words), *at + 2))
        out << " " << words << " at " << *at << ";";
    return out.str();
  }

  void click(int tile) {
    const board::Tile& t = board::all_tiles()[tile];
    app_->click(t.centre_x(), t.centre_y());
  }

  void finish() {
    app_->request_close();
    const e2e::ExitStatus st = app_->wait_exit(Ms(10000));
    EXPECT_TRUE(st.exited_with(0)) << st.describe() << "\nstderr:\n" << app_->stderr_text();
  }

  e2e::TempDir tmp_;
  audio::AlsaCapture capture_{tmp_.path()};
  e2e::XServer server_;
  std::unique_ptr<e2e::App> app_;
};

TEST_F(WinePractice, ARightClickIsPraisedThenANewQuestionComes) {
  const auto [asked, asked_end] = question(hear("GOOD_MORN", 0));
  click(asked);
  const auto [next, next_end] = question(hear("PRAISE", asked_end));
  EXPECT_NE(next, asked) << "a question came twice in a round";
  finish();
}

TEST_F(WinePractice, AWrongTileSaysItselfThenTheQuestionComesAgain) {
  const auto [asked, asked_end] = question(hear("GOOD_MORN", 0));
  const int wrong = asked == 7 ? 8 : 7;
  click(wrong);
  hear(tile_recording(asked), hear(tile_recording(wrong), asked_end));
  finish();
}

}  // namespace
