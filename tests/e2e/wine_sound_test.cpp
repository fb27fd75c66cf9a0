// What the Windows twin says under Wine: the greeting for the local hour first, the number of a
// clicked tile, an ordinal in its own 32000 Hz format, and the clicks that say nothing. winmm
// goes to ALSA (set in the prefix) and ALSA into a capture file, where each recording must
// appear bit for bit. The capture keeps order, not time, so a click that must say nothing is
// followed by one that speaks or opens the home page, and nothing may come before that.
#include <gtest/gtest.h>

#include <sstream>

#include "alsa_capture.h"
#include "audio.h"
#include "board.h"
#include "greeting_bands.h"
#include "harness.h"
#include "stand_in_xdg_open.h"
#include "target.h"

namespace {

using audio::Stream;
using audio::Wave;
using e2e::Ms;

#ifndef TALLYO_HOME_HOST
#error "TALLYO_HOME_HOST must name the home page's host"
#endif
const std::string kHomePage = std::string("http://") + TALLYO_HOME_HOST + "/Morvik.html";

// Names the recordings found in the stream from `from` on, with their byte offsets.
std::string heard(const Stream& s, size_t from) {
  static const std::vector<std::pair<std::string, std::string>> known = [] {
    std::vector<std::pair<std::string, std::string>> v;
    for (const char* g : {"GOOD_NIGT", "GOOD_MORN", "GOOD_NOON", "GOOD_EVEN"})
      v.emplace_back(g, audio::recording(g).data);
    for (int i = 0; i <= 111; ++i)
      v.emplace_back("NUM_" + std::to_string(i), audio::recording("NUM_" + std::to_string(i)).data);
    return v;
  }();
  std::ostringstream out;
  out << "capture of " << s.size() << " bytes;";
  if (auto f = s.first_sound(from))
    out << " first sound after byte " << from << " at " << *f << ";";
  else
    out << " silent after byte " << from << ";";
  for (const auto& [name, data] : known)
    for (auto at = s.find(data, from); at; at = s.find(data, *at + data.size()))
      out << " " << name << " at " << *at << ";";
  return out.str();
}

class WineSpeech : public testing::Test {
 protected:
  static constexpr int kMorning = 9;  // local hour for tests that do not choose one

  void SetUp() override {
    if (!e2e::under_wine()) GTEST_SKIP() << "the ALSA capture is for the Windows build under Wine";
  }

  void start(int local_hour = kMorning) {
    e2e::EnvChanges env = capture_.env();
    env["TZ"] = audio::tz_for_local_hour(local_hour);  // Wine's C library follows it
    env["PATH"] = xdg_open_.path_first();              // winebrowser runs xdg-open from PATH
    app_ = std::make_unique<e2e::App>(server_, env);
    app_->wait_for_window();
  }

  Stream now() const { return capture_.stream(); }

  // Waits until `data` shows up whole at or after `from`; the offset just past it.
  std::optional<size_t> wait_for(const std::string& data, size_t from, Ms timeout = Ms(10000)) {
    std::optional<size_t> end;
    audio::wait_for_stream(
        capture_.file(),
        [&](const Stream& s) {
          if (auto at = s.find(data, from)) end = *at + data.size();
          return end.has_value();
        },
        timeout);
    return end;
  }

  size_t greeting_played() {
    auto end = wait_for(audio::recording("GOOD_MORN").data, 0);
    if (!end) throw std::runtime_error("no morning greeting in the capture: " + heard(now(), 0));
    return *end;
  }

  void click(int tile, int button = 1) {
    const board::Tile t = board::tiles()[tile];
    app_->click(t.centre_x(), t.centre_y(), button);
  }

  // Closes the program the way a person does; ALSA has then been given everything.
  Stream finish() {
    app_->request_close();
    e2e::ExitStatus st = app_->wait_exit(Ms(10000));
    EXPECT_TRUE(st.exited_with(0)) << st.describe() << "\nstderr:\n" << app_->stderr_text();
    return now();
  }

  // Clicks `tile` and expects its recording whole after `from`, with only silence before it.
  size_t expect_recording(int tile, size_t from) {
    const Wave w = audio::recording("NUM_" + std::to_string(tile));
    click(tile);
    auto end = wait_for(w.data, from);
    if (!end) {
      ADD_FAILURE() << "tile " << tile << " did not play NUM_" << tile << ": " << heard(now(), from);
      return from;
    }
    EXPECT_TRUE(now().silent(from, *end - w.data.size()))
        << "something else before NUM_" << tile << ": " << heard(now(), from);
    return *end;
  }

  e2e::TempDir tmp_;
  audio::AlsaCapture capture_{tmp_.path()};
  e2e::StandInXdgOpen xdg_open_{tmp_.path()};
  e2e::XServer server_;
  std::unique_ptr<e2e::App> app_;
};

// ---- the greeting ----------------------------------------------------------

using e2e::Band;

class WineGreeting : public WineSpeech, public testing::WithParamInterface<Band> {};

TEST_P(WineGreeting, ComesFirstAndAlone) {
  start(GetParam().hour);
  const Wave greeting = audio::recording(GetParam().recording);
  auto end = wait_for(greeting.data, 0);
  Stream s = finish();
  ASSERT_TRUE(end) << "no " << GetParam().recording << " in the capture: " << heard(s, 0);
  EXPECT_TRUE(s.silent(0, *end - greeting.data.size())) << "sound before the greeting: " << heard(s, 0);
  EXPECT_TRUE(s.silent(*end, s.size())) << "sound after the greeting: " << heard(s, *end);
}

INSTANTIATE_TEST_SUITE_P(WineSpeech, WineGreeting, testing::ValuesIn(e2e::kGreetingBands), e2e::BandName);

// ---- clicks that speak -----------------------------------------------------

// One after another, each played whole: 56, then 0, and the words for 1000 and 1000000.
TEST_F(WineSpeech, ClickedTilesSayTheirNumbers) {
  start();
  size_t pos = greeting_played();
  for (int tile : {56, 0, 101, 102}) pos = expect_recording(tile, pos);
  Stream s = finish();
  EXPECT_TRUE(s.silent(pos, s.size())) << "sound after the last recording: " << heard(s, pos);
}

// The ordinals are recorded at 32000 Hz; winmm opens the device at that rate, so the samples
// arrive as stored, not resampled to the greeting's rate.
TEST_F(WineSpeech, OrdinalFivePlaysWholeInItsOwnFormat) {
  start();
  const size_t pos = greeting_played();
  ASSERT_EQ(audio::recording("NUM_105").rate, 32000);
  const size_t end = expect_recording(105, pos);
  Stream s = finish();
  EXPECT_GT(end, pos) << "NUM_105 was not found";
  EXPECT_TRUE(s.silent(end, s.size())) << "sound after NUM_105: " << heard(s, end);
}

// ---- clicks that say nothing -----------------------------------------------

TEST_F(WineSpeech, HomeTileOpensTheHomePageAndSaysNothing) {
  start();
  const size_t pos = greeting_played();
  click(112);
  // Wine's shell does not wait for the browser it starts.
  EXPECT_TRUE(e2e::wait_until([&] { return xdg_open_.opened().has_value(); }, Ms(10000)))
      << "xdg-open was not started\nstderr:\n"
      << app_->stderr_text();
  Stream s = finish();
  EXPECT_EQ(xdg_open_.opened(), std::optional<std::string>(kHomePage + "\n"))
      << "xdg-open's arguments, one per line";
  EXPECT_TRUE(s.silent(pos, s.size())) << "sound after the click: " << heard(s, pos);
}

// Whatever the right button might play would come before the recording of the next left click.
TEST_F(WineSpeech, RightButtonOnTile56SaysNothing) {
  start();
  const size_t pos = greeting_played();
  click(56, 3);
  const size_t end = expect_recording(57, pos);
  Stream s = finish();
  EXPECT_GT(end, pos) << "NUM_57 was not found";
  EXPECT_TRUE(s.silent(end, s.size())) << "sound after NUM_57: " << heard(s, end);
  EXPECT_EQ(xdg_open_.opened(), std::nullopt) << "xdg-open was started";
}

// The left click after it opens the home page once. A browser the right click started would
// have been started first, so its line would be in the record by then.
TEST_F(WineSpeech, RightButtonOnTheHomeTileOpensNothing) {
  start();
  const size_t pos = greeting_played();
  click(112, 3);
  click(112, 1);
  EXPECT_TRUE(e2e::wait_until([&] { return xdg_open_.opened().has_value(); }, Ms(10000)))
      << "the left click did not start xdg-open";
  Stream s = finish();
  EXPECT_EQ(xdg_open_.opened(), std::optional<std::string>(kHomePage + "\n"))
      << "xdg-open's arguments, one per line";
  EXPECT_TRUE(s.silent(pos, s.size())) << "sound after the clicks: " << heard(s, pos);
}

}  // namespace
