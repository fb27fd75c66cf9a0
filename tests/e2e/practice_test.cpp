// Practice on the real program: the question heard at the device whole, a click on its tile
// praised and followed by a new question, a wrong tile saying itself before the question comes
// again, the third wrong answer lighting and saying the right tile, F2 in and out leaving the
// board as it was. The sound is what SDL's disk driver wrote; each recording must be in it byte
// for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>

#include "audio.h"
#include "board.h"
#include "harness.h"

namespace {

using audio::Stream;
using board::all_tiles;
using e2e::Ms;

// A recording found in the stream: which, and the offset just past it.
struct Heard {
  std::string name;
  size_t end = 0;
};

std::string tile_recording(int tile) { return "NUM_" + std::to_string(tile); }

class Practice : public testing::Test {
 protected:
  void start(std::vector<std::string> args) {
    app_ = std::make_unique<e2e::App>(server_,
                                      e2e::EnvChanges{{"SDL_AUDIODRIVER", "disk"},
                                                      {"SDL_DISKAUDIOFILE", file_.string()},
                                                      {"TZ", audio::tz_for_local_hour(9)}},
                                      std::move(args));
    app_->wait_for_window();
  }

  Stream now() const { return Stream::from_file(file_); }

  // Waits for the first of the named recordings to be heard whole at or after `from`, with a
  // little quiet after it; nothing when none is.
  std::optional<Heard> next_of(const std::vector<std::string>& names, size_t from, Ms timeout = Ms(12000)) {
    std::optional<Heard> found;
    audio::wait_for_stream(
        file_,
        [&](const Stream& s) {
          found.reset();
          size_t best = std::string::npos;
          for (const std::string& name : names) {
            const std::string& data = recording(name);
            auto at = s.find(data, from);
            if (at && *at < best && s.size() >= *at + data.size() + audio::bytes_for(0.1)) {
              best = *at;
              found = Heard{name, *at + data.size()};
            }
          }
          return found.has_value();
        },
        timeout);
    return found;
  }

  // The recording heard next, which must be `name` and the only sound from `from` on.
  size_t hear(const std::string& name, size_t from) {
    auto heard = next_of({name}, from);
    if (!heard) throw std::runtime_error("no " + name + " heard: " + described(from));
    const size_t at = heard->end - recording(name).size();
    EXPECT_TRUE(now().silent(from, at)) << "something before " << name << ": " << described(from);
    return heard->end;
  }

  // The question asked, one of the tiles first..last; its tile and the offset past it.
  std::pair<int, size_t> question(int first, int last, size_t from) {
    std::vector<std::string> names;
    for (int tile = first; tile <= last; ++tile) names.push_back(tile_recording(tile));
    auto heard = next_of(names, from);
    if (!heard) throw std::runtime_error("no question heard: " + described(from));
    EXPECT_TRUE(now().silent(from, heard->end - recording(heard->name).size()))
        << "something before the question " << heard->name << ": " << described(from);
    return {std::stoi(heard->name.substr(4)), heard->end};
  }

  static const std::string& recording(const std::string& name) {
    static std::map<std::string, std::string> loaded;
    auto it = loaded.find(name);
    if (it == loaded.end()) it = loaded.emplace(name, audio::recording(name).data).first;
    return it->second;
  }

  std::string described(size_t from) const {
    const Stream s = now();
    std::ostringstream out;
    out << "stream of " << audio::seconds_of(s.size()) << " s;";
    for (int tile = 0; tile <= 102; ++tile)
      for (auto at = s.find(recording(tile_recording(tile)), from); at;
           at = s.find(recording(tile_recording(tile)), *at + 2))
        out << " " << tile_recording(tile) << " at " << audio::seconds_of(*at) << " s;";
    for (const char* words : {"PRAISE", "ALL_RIGHT", "RIGHT", "OF_TEN", "GOOD_MORN"})
      for (auto at = s.find(recording(words), from); at; at = s.find(recording(words), *at + 2))
        out << " " << words << " at " << audio::seconds_of(*at) << " s;";
    return out.str();
  }

  void click(int tile) {
    const board::Tile& t = all_tiles()[tile];
    app_->click(t.centre_x(), t.centre_y());
  }
  static int wrong_for(int question) { return question == 7 ? 8 : 7; }

  void finish() {
    app_->request_close();
    const e2e::ExitStatus st = app_->wait_exit(Ms(10000));
    EXPECT_TRUE(st.exited_with(0)) << st.describe() << "\nstderr:\n" << app_->stderr_text();
  }

  e2e::TempDir tmp_;
  const std::filesystem::path file_ = tmp_.path() / "device.raw";
  e2e::XServer server_;
  std::unique_ptr<e2e::App> app_;
};

TEST_F(Practice, TheQuestionFollowsTheGreetingAndARightClickIsPraisedThenANewQuestion) {
  start({"--practice=0-10"});
  size_t pos = hear("GOOD_MORN", 0);
  const auto [asked, asked_end] = question(0, 10, pos);
  click(asked);
  pos = hear("PRAISE", asked_end);
  const auto [next, next_end] = question(0, 10, pos);
  EXPECT_NE(next, asked) << "a question came twice in a round";
  finish();
  EXPECT_TRUE(now().silent(next_end, now().size())) << "after the second question: " << described(next_end);
}

TEST_F(Practice, AWrongTileSaysItselfThenTheQuestionComesAgain) {
  start({"--practice=0-20"});
  const auto [asked, asked_end] = question(0, 20, hear("GOOD_MORN", 0));
  click(wrong_for(asked));
  size_t pos = hear(tile_recording(wrong_for(asked)), asked_end);
  pos = hear(tile_recording(asked), pos);
  finish();
  EXPECT_TRUE(now().silent(pos, now().size())) << described(pos);
}

TEST_F(Practice, TheThirdWrongAnswerLightsAndSaysTheRightTile) {
  start({"--practice=0-10"});
  auto [asked, pos] = question(0, 10, hear("GOOD_MORN", 0));
  for (int tries = 1; tries <= 3; ++tries) {
    click(wrong_for(asked));
    pos = hear(tile_recording(wrong_for(asked)), pos);
    pos = hear(tile_recording(asked), pos);  // the question again, or after the third the right tile
  }
  // The pointer rests on the wrong tile; the right one is lit: white inside its bevel.
  const board::Tile& right = all_tiles()[asked];
  EXPECT_EQ(app_->pixel(right.x + 2, right.y + 2), board::kWhite);
  const board::Tile& wrong = all_tiles()[wrong_for(asked)];
  EXPECT_EQ(app_->pixel(wrong.x + 2, wrong.y + 2), board::kNavy);
  const auto [next, next_end] = question(0, 10, pos);
  EXPECT_NE(next, asked);
  finish();
}

// Ten right answers: the round's praise for all of them, the tile of ten framed while it is said,
// then a new round's question.
TEST_F(Practice, ARoundOfTenEndsWithItsSummary) {
  start({"--practice=0-10"});
  size_t pos = hear("GOOD_MORN", 0);
  std::vector<int> asked;
  for (int i = 0; i < 10; ++i) {
    const auto [tile, end] = question(0, 10, pos);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), tile), 0) << "asked twice in the round: " << tile;
    asked.push_back(tile);
    click(tile);
    pos = hear("PRAISE", end);
  }
  pos = hear("ALL_RIGHT", pos);
  const board::Tile& ten = all_tiles()[10];
  EXPECT_NE(app_->pixel(ten.x + 1, ten.y + ten.height / 2), app_->pixel(ten.x + 4, ten.y + ten.height / 2))
      << "the count's tile is not framed";
  question(0, 10, pos);
  finish();
}

// The right answer's tile framed just inside its bevel while the praise is said; the plain lit
// tile has white there.
TEST_F(Practice, TheRightTileIsFramedWhileItIsPraised) {
  start({"--practice=0-10"});
  const auto [asked, asked_end] = question(0, 10, hear("GOOD_MORN", 0));
  const board::Tile& t = all_tiles()[asked];
  app_->move_to(t.centre_x(), t.centre_y());
  ASSERT_TRUE(app_->sync());
  EXPECT_EQ(app_->pixel(t.x + 1, t.y + t.height / 2), board::kWhite);
  click(asked);
  ASSERT_TRUE(app_->wait_for_pixel_change(t.x + 1, t.y + t.height / 2, board::kWhite));
  EXPECT_NE(app_->pixel(t.x + 1, t.y + t.height / 2), board::kWhite);
  EXPECT_EQ(app_->pixel(t.x + 4, t.y + 4), board::kWhite);  // inside the frame, the lit tile
  hear("PRAISE", asked_end);
  finish();
}

TEST_F(Practice, F2InAndOutLeavesTheBoardAsItWas) {
  start({});
  const board::Tile& t = all_tiles()[56];
  app_->move_to(t.centre_x(), t.centre_y());
  app_->move_to(board::kRight + 2, board::kBottom + 2);  // captioned, nothing lit
  ASSERT_TRUE(app_->sync());
  const e2e::Image before = app_->capture();
  const size_t greeted = hear("GOOD_MORN", 0);
  app_->key("F2");
  // Any number may be asked, an ordinal among them (resampled on the way): some sound it is.
  ASSERT_TRUE(audio::wait_for_stream(
      file_, [&](const Stream& s) { return s.first_sound(greeted).has_value(); }, Ms(5000)))
      << "F2 asked nothing";
  app_->key("F2");
  ASSERT_TRUE(app_->sync());
  EXPECT_TRUE(app_->capture() == before) << "the board changed";
  // Out of practice, a click says its tile again (cutting off the question, if it still plays).
  click(56);
  EXPECT_TRUE(next_of({"NUM_56"}, greeted)) << described(greeted);
  finish();
}

}  // namespace
