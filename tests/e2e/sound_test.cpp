// What the program says: the greeting for the local hour, the number of a clicked tile, a new
// click cutting off the old one, and the tiles that say nothing. The sound is what reaches the
// device, taken from SDL's disk driver; the recordings at the device rate must appear in it
// byte for byte.
#include <gtest/gtest.h>

#include <sstream>

#include "audio.h"
#include "board.h"
#include "greeting_bands.h"
#include "harness.h"
#include "stand_in_xdg_open.h"
#include "tile_look.h"

namespace {

using audio::Stream;
using audio::Wave;
using board::all_tiles;
using board::Tile;
using e2e::Ms;

#ifndef TALLYO_HOME_HOST
#error "TALLYO_HOME_HOST must name the home page's host"
#endif
const std::string kHomePage = std::string("http://") + TALLYO_HOME_HOST + "/Morvik.html";

// Names the device-rate recordings found in the stream from `from` on, for failure messages.
std::string heard(const Stream& s, size_t from) {
  static const std::vector<std::pair<std::string, std::string>> known = [] {
    std::vector<std::pair<std::string, std::string>> v;
    for (const char* g : {"GOOD_NIGT", "GOOD_MORN", "GOOD_NOON", "GOOD_EVEN"})
      v.emplace_back(g, audio::recording(g).data);
    for (int i = 0; i <= 102; ++i)
      v.emplace_back("NUM_" + std::to_string(i), audio::recording("NUM_" + std::to_string(i)).data);
    return v;
  }();
  std::ostringstream out;
  out << "stream of " << audio::seconds_of(s.size()) << " s;";
  if (auto f = s.first_sound(from))
    out << " first sound after " << audio::seconds_of(from) << " s at " << audio::seconds_of(*f) << " s;";
  else
    out << " silent after " << audio::seconds_of(from) << " s;";
  for (const auto& [name, data] : known)
    for (auto at = s.find(data, from); at; at = s.find(data, *at + data.size()))
      out << " " << name << " at " << audio::seconds_of(*at) << " s;";
  return out.str();
}

// The longest common prefix of the stream from `at` and `data`, in bytes.
size_t common_prefix(const Stream& s, size_t at, const std::string& data) {
  size_t n = 0;
  while (at + n < s.size() && n < data.size() && s.bytes()[at + n] == data[n]) ++n;
  return n - n % audio::kFrameBytes;
}

class Speech : public testing::Test {
 protected:
  static constexpr int kMorning = 9;  // local hour for tests that do not choose one

  void start(int local_hour = kMorning, const char* driver = "disk") {
    app_ = std::make_unique<e2e::App>(server_, e2e::EnvChanges{{"SDL_AUDIODRIVER", driver},
                                                               {"SDL_DISKAUDIOFILE", file_.string()},
                                                               {"TZ", audio::tz_for_local_hour(local_hour)},
                                                               {"PATH", xdg_open_.path_first()}});
    app_->wait_for_window();
  }

  Stream now() const { return Stream::from_file(file_); }

  // Waits until `data` shows up at or after `from` with `tail` seconds of stream after it;
  // returns the offset just past it.
  std::optional<size_t> wait_for(const std::string& data, size_t from, double tail = 0.1,
                                 Ms timeout = Ms(10000)) {
    std::optional<size_t> end;
    auto s = audio::wait_for_stream(
        file_,
        [&](const Stream& st) {
          auto at = st.find(data, from);
          if (at && st.size() >= *at + data.size() + audio::bytes_for(tail)) end = *at + data.size();
          return end.has_value();
        },
        timeout);
    return end;
  }

  // The morning greeting has played out: the offset just past it.
  size_t greeting_played() {
    auto end = wait_for(audio::recording("GOOD_MORN").data, 0, 0.2);
    if (!end) throw std::runtime_error("no morning greeting in the stream: " + heard(now(), 0));
    return *end;
  }

  void click(int tile, int button = 1) {
    const Tile& t = all_tiles()[tile];
    app_->click(t.centre_x(), t.centre_y(), button);
  }

  // Closes the program the way a person does; the disk driver has then written everything.
  Stream finish() {
    app_->request_close();
    e2e::ExitStatus st = app_->wait_exit(Ms(10000));
    EXPECT_TRUE(st.exited_with(0)) << st.describe() << "\nstderr:\n" << app_->stderr_text();
    return now();
  }

  std::optional<std::string> opened() const { return xdg_open_.opened(); }

  e2e::TempDir tmp_;
  const std::filesystem::path file_ = tmp_.path() / "device.raw";
  e2e::StandInXdgOpen xdg_open_{tmp_.path()};
  e2e::XServer server_;
  std::unique_ptr<e2e::App> app_;
};

// ---- the greeting ----------------------------------------------------------

using e2e::Band;

class Greeting : public Speech, public testing::WithParamInterface<Band> {};

TEST_P(Greeting, ComesFirstAndAlone) {
  start(GetParam().hour);
  const Wave greeting = audio::recording(GetParam().recording);
  ASSERT_EQ(greeting.rate, audio::kDeviceRate);
  auto end = wait_for(greeting.data, 0, 0.2);
  Stream s = finish();
  ASSERT_TRUE(end) << "no " << GetParam().recording << " in the stream: " << heard(s, 0);
  size_t at = *end - greeting.data.size();
  EXPECT_TRUE(s.silent(0, at)) << "sound before the greeting: " << heard(s, 0);
  EXPECT_TRUE(s.silent(*end, s.size())) << "sound after the greeting: " << heard(s, *end);
}

INSTANTIATE_TEST_SUITE_P(Speech, Greeting, testing::ValuesIn(e2e::kGreetingBands), e2e::BandName);

// ---- clicks that speak -----------------------------------------------------

// One after another, each left to finish: each tile's recording, whole, and nothing else.
TEST_F(Speech, ClickedTilesSayTheirNumbers) {
  start();
  size_t pos = greeting_played();
  const int clicked[] = {56, 0, 101, 102};  // and the words for 1000 and 1000000
  for (int tile : clicked) {
    const Wave w = audio::recording("NUM_" + std::to_string(tile));
    ASSERT_EQ(w.rate, audio::kDeviceRate);
    click(tile);
    auto end = wait_for(w.data, pos, 0.15);
    ASSERT_TRUE(end) << "tile " << tile << " did not play NUM_" << tile << ": " << heard(now(), pos);
    EXPECT_TRUE(now().silent(pos, *end - w.data.size()))
        << "something else before NUM_" << tile << ": " << heard(now(), pos);
    pos = *end;
  }
  Stream s = finish();
  EXPECT_TRUE(s.silent(pos, s.size())) << "sound after the last recording: " << heard(s, pos);
}

// A click while a recording plays: only the start of the first, then all of the second.
TEST_F(Speech, ANewClickCutsOffTheRecordingPlaying) {
  start();
  const size_t pos = greeting_played();
  const std::string first = audio::recording("NUM_55").data, second = audio::recording("NUM_57").data;
  const size_t heard_before_click = 4096;
  click(55);
  ASSERT_TRUE(wait_for(first.substr(0, heard_before_click), pos, 0.0))
      << "NUM_55 never started: " << heard(now(), pos);
  click(57);
  auto end = wait_for(second, pos, 0.15);
  Stream s = finish();
  ASSERT_TRUE(end) << "NUM_57 did not play: " << heard(s, pos);

  size_t cut_start = *s.find(first.substr(0, heard_before_click), pos);
  size_t second_at = *end - second.size();
  EXPECT_TRUE(s.silent(pos, cut_start)) << heard(s, pos);
  ASSERT_LT(cut_start, second_at) << heard(s, pos);
  size_t kept = common_prefix(s, cut_start, first);
  EXPECT_GE(kept, heard_before_click);
  EXPECT_LT(kept, first.size()) << "NUM_55 played to its end: the second click did not cut it off";
  EXPECT_EQ(second_at, cut_start + kept)
      << "the stream between the cut and NUM_57 is not NUM_55: " << heard(s, pos);
  EXPECT_TRUE(s.silent(*end, s.size())) << "sound after NUM_57 (NUM_55 resumed?): " << heard(s, *end);
}

// The ordinals are recorded at 32000 Hz and resampled on the way, so their bytes change;
// their length does not. The file ends on sound, so its sound lasts as long as the file.
TEST_F(Speech, OrdinalFivePlaysForTheLengthOfItsRecording) {
  start();
  const size_t pos = greeting_played();
  const Wave w = audio::recording("NUM_105");
  ASSERT_EQ(w.rate, 32000);
  click(105);
  auto began = audio::wait_for_stream(
      file_, [&](const Stream& s) { return s.first_sound(pos).has_value(); }, Ms(10000));
  ASSERT_TRUE(began) << "tile 105 played nothing: " << heard(now(), pos);
  const size_t start_at = *began->first_sound(pos);
  ASSERT_TRUE(audio::wait_for_stream(
      file_, [&](const Stream& s) { return s.size() >= start_at + audio::bytes_for(w.seconds() + 0.5); },
      Ms(10000)));
  Stream s = finish();
  const size_t last = *s.last_sound(pos);
  const double lasted = audio::seconds_of(last + audio::kFrameBytes - start_at);
  // A faithful resampler keeps the length to a millisecond; the ordinals next to five differ
  // from it by about 20 ms.
  EXPECT_NEAR(lasted, w.seconds(), 0.012) << heard(s, pos);
  EXPECT_EQ(heard(s, pos).find("NUM_"), std::string::npos)
      << "a device-rate recording played: " << heard(s, pos);
}

// ---- clicks that say nothing -----------------------------------------------

struct Quiet {
  const char* name;
  int tile, button;
  bool opens_home_page;
};
void PrintTo(const Quiet& q, std::ostream* os) { *os << "tile " << q.tile << ", button " << q.button; }

class QuietClick : public Speech, public testing::WithParamInterface<Quiet> {};

TEST_P(QuietClick, PlaysNothing) {
  const Quiet q = GetParam();
  start();
  const size_t pos = greeting_played();
  const size_t before = now().size();
  click(q.tile, q.button);
  if (q.opens_home_page) {
    EXPECT_TRUE(e2e::wait_until([&] { return opened().has_value(); }, Ms(5000)))
        << "xdg-open was not started\nstderr:\n"
        << app_->stderr_text();
  }
  // A second of stream after the click: long enough for any sound and any xdg-open.
  EXPECT_TRUE(audio::wait_for_stream(
      file_, [&](const Stream& s) { return s.size() >= before + audio::bytes_for(1.0); }, Ms(10000)));
  Stream s = finish();
  EXPECT_TRUE(s.silent(pos, s.size())) << "sound after the click: " << heard(s, pos);
  if (q.opens_home_page)
    EXPECT_EQ(opened(), std::optional<std::string>(kHomePage + "\n")) << "xdg-open's arguments, one per line";
  else
    EXPECT_EQ(opened(), std::nullopt) << "xdg-open was started";
}

INSTANTIATE_TEST_SUITE_P(Speech, QuietClick,
                         testing::Values(Quiet{"HomeTileOpensTheHomePage", 112, 1, true},
                                         Quiet{"RightButtonOnTile56", 56, 3, false},
                                         Quiet{"RightButtonOnHomeTile", 112, 3, false}),
                         [](const testing::TestParamInfo<Quiet>& p) { return p.param.name; });

// ---- no sound at all ---------------------------------------------------------

TEST_F(Speech, WithoutAnAudioDeviceTheBoardStillWorks) {
  start(kMorning, "nosuchdriver");
  const Tile& t56 = all_tiles()[56];
  const Tile& t57 = all_tiles()[57];
  click(56);  // the first movement, and a click that cannot be heard
  app_->move_to(t56.centre_x() + 1, t56.centre_y());
  ASSERT_TRUE(app_->sync());
  e2e::Image img = app_->capture();
  EXPECT_EQ(look::mismatch(img, t56, board::kWhite, board::kNavy), "");
  EXPECT_EQ(look::mismatch(img, all_tiles()[0], board::kNavy, board::kWhite), "");

  app_->move_to(t57.centre_x(), t57.centre_y());
  ASSERT_TRUE(app_->sync());
  img = app_->capture();
  EXPECT_EQ(look::mismatch(img, t57, board::kWhite, board::kNavy), "");
  EXPECT_EQ(look::mismatch(img, t56, board::kNavy, board::kWhite), "");
  EXPECT_FALSE(std::filesystem::exists(file_)) << "the disk driver was used after all";

  app_->request_close();
  e2e::ExitStatus st = app_->wait_exit(Ms(10000));
  EXPECT_TRUE(st.exited_with(0)) << st.describe() << "\nstderr:\n" << app_->stderr_text();
}

}  // namespace
