// The board from the keyboard: the keys light the tile they reach, Enter says it, typed digits
// say their number, and Alt+F4 still closes the window. The sound is what reaches the device:
// SDL's disk driver for the Linux program, an ALSA capture for the Windows one under Wine (which
// keeps the order of the recordings, not their time).
#include <gtest/gtest.h>

#include <sstream>

#include "alsa_capture.h"
#include "audio.h"
#include "board.h"
#include "failure_image.h"
#include "harness.h"
#include "target.h"
#include "tile_look.h"

namespace {

using board::all_tiles;
using board::kNavy;
using board::kWhite;
using board::Tile;
using e2e::Ms;
using e2e::Rgb;

class Keyboard : public testing::Test {
 protected:
  void SetUp() override {
    e2e::EnvChanges env =
        wine_ ? capture_.env()
              : e2e::EnvChanges{{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", file_.string()}};
    env["TZ"] = audio::tz_for_local_hour(9);
    app_ = std::make_unique<e2e::App>(server_, env);
    app_->wait_for_window();
    // The window manager gives the new window the focus; the keys go wherever it is.
    auto end = wait_for(audio::recording("GOOD_MORN").data, 0, 0.2);
    if (!end) throw std::runtime_error("no morning greeting in the stream");
    pos_ = *end;
  }

  void TearDown() override { e2e::save_image_if_failed(last_, "last client image"); }

  // Waits until `data` shows up at or after `from`, with `tail` seconds after it where the
  // stream keeps time; the offset just past it.
  std::optional<size_t> wait_for(const std::string& data, size_t from, double tail = 0.1) {
    if (wine_) tail = 0;
    std::optional<size_t> end;
    audio::wait_for_stream(
        sound_file(),
        [&](const audio::Stream& st) {
          auto at = st.find(data, from);
          if (at && st.size() >= *at + data.size() + audio::bytes_for(tail)) end = *at + data.size();
          return end.has_value();
        },
        Ms(10000));
    return end;
  }

  // The recording reached the device after what was heard so far, and nothing else before it.
  void expect_said(const std::string& recording) {
    const audio::Wave w = audio::recording(recording);
    auto end = wait_for(w.data, pos_);
    ASSERT_TRUE(end) << "no " << recording << " at the device";
    EXPECT_TRUE(audio::Stream::from_file(sound_file()).silent(pos_, *end - w.data.size()))
        << "something else before " << recording;
    pos_ = *end;
  }

  // Every tile navy with white text, except `lit`, white with `lit_text` text.
  std::string board_mismatches(int lit, Rgb lit_text = kNavy) {
    EXPECT_TRUE(app_->sync()) << "the window kept changing";
    last_ = app_->capture();
    std::ostringstream out;
    for (const Tile& t : all_tiles()) {
      std::string m = t.index == lit ? look::mismatch(last_, t, kWhite, lit_text)
                                     : look::mismatch(last_, t, kNavy, kWhite);
      if (!m.empty()) out << "\n  " << m;
    }
    return out.str();
  }

  const std::filesystem::path& sound_file() const { return wine_ ? capture_.file() : file_; }

  const bool wine_ = e2e::under_wine();
  e2e::TempDir tmp_;
  const std::filesystem::path file_ = tmp_.path() / "device.raw";
  audio::AlsaCapture capture_{tmp_.path()};
  e2e::XServer server_;
  std::unique_ptr<e2e::App> app_;
  size_t pos_ = 0;
  e2e::Image last_;
};

TEST_F(Keyboard, KeysReachATileAndEnterSaysIt) {
  struct Step {
    const char* key;
    int lit;
  };
  for (const Step s :
       {Step{"End", 112}, Step{"Up", 101}, Step{"Left", 100}, Step{"Up", 87}, Step{"Tab", 88}}) {
    app_->key(s.key);
    EXPECT_EQ(board_mismatches(s.lit), "") << "after " << s.key;
  }
  app_->press_key("Return");
  EXPECT_EQ(board_mismatches(88, look::kRed), "") << "while Return is down";
  app_->release_key("Return");
  expect_said("NUM_88");
  EXPECT_EQ(board_mismatches(88), "") << "after Return";
  app_->key("Down");
  app_->key("space");
  expect_said("NUM_101");
}

TEST_F(Keyboard, TypedDigitsSayTheirNumber) {
  app_->key("5");
  app_->key("6");
  expect_said("NUM_56");
  EXPECT_EQ(board_mismatches(56), "");
  app_->key("Num_Lock");  // without it, Windows reads the keypad as the keys of its second labels
  app_->key("KP_1");
  app_->key("KP_0");  // 100, 1000 and 1000000 begin with 10: said after the pause
  expect_said("NUM_10");
  EXPECT_EQ(board_mismatches(10), "");
}

TEST_F(Keyboard, AltF4StillClosesTheWindow) {
  app_->key("Right");
  app_->press_key("Alt_L");
  app_->key("F4");
  app_->release_key("Alt_L");
  const e2e::ExitStatus st = app_->wait_exit(Ms(10000));
  EXPECT_TRUE(st.exited_with(0)) << st.describe() << "\nstderr:\n" << app_->stderr_text();
}

}  // namespace
