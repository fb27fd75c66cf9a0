// The greeting chosen by the hour, and the two ways the program hands a recording to the sound
// service.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "MainWindowFixture.h"
#include "Recorder.h"
#include "RiffWave.h"
#include "speech/Greeting.h"
#include "speech/Playback.h"
#include "speech/RecordingLength.h"
#include "winapi.h"

namespace {

TEST(GreetingTest, EachHourHasItsGreeting) {
  struct Case {
    int hour;
    const char* greeting;
  };
  const Case cases[] = {{0, "GOOD_NIGT"},  {5, "GOOD_NIGT"},  {6, "GOOD_MORN"},  {11, "GOOD_MORN"},
                        {12, "GOOD_NOON"}, {16, "GOOD_NOON"}, {17, "GOOD_EVEN"}, {23, "GOOD_EVEN"}};
  for (const Case c : cases) EXPECT_STREQ(GreetingForHour(c.hour), c.greeting) << c.hour << ":00";
  for (int hour = 0; hour < 24; ++hour) EXPECT_NE(GreetingForHour(hour), nullptr) << hour;
}

TEST(GreetingTest, TheHourIsTheLocalOne) {
  // Zones written the POSIX way: the offset counts westwards, so "<+10>-10" is ten hours ahead.
  struct Zone {
    const char* tz;
    int hoursAhead;
  };
  const char* saved = std::getenv("TZ");
  const std::string previous = saved ? saved : "";
  const std::time_t now = std::time(nullptr);
  std::tm universal{};
  gmtime_r(&now, &universal);
  for (const Zone zone : {Zone{"UTC0", 0}, Zone{"<+10>-10", 10}, Zone{"<-05>5", -5}}) {
    setenv("TZ", zone.tz, 1);
    tzset();
    const int expected = ((universal.tm_hour + zone.hoursAhead) % 24 + 24) % 24;
    // The hour may turn over between the two readings; allow the next one.
    const int hour = LocalHour();
    EXPECT_TRUE(hour == expected || hour == (expected + 1) % 24) << zone.tz;
  }
  if (saved)
    setenv("TZ", previous.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

using GreetingOnShowTest = MainWindowTest;

TEST_F(GreetingOnShowTest, ShowingTheWindowStartsTheGreetingByNameAfterBuildingTheBoard) {
  Form1->Show();
  ASSERT_EQ(headless::SoundCalls().size(), 1u);
  const headless::SoundCall& call = headless::SoundCalls()[0];
  EXPECT_EQ(call.function, "PlaySoundA");
  EXPECT_EQ(call.name, GreetingForHour(LocalHour()));
  EXPECT_EQ(call.flags, 0x40005u);
  EXPECT_NE(Form1->Tiles[TileCount - 1], nullptr);
}

TEST(PlaybackTest, ANameThatIsNotThereReachesNoSoundCall) {
  headless::ClearRecords();
  for (const char16_t* name : {u"NUM_112", u"NUM_-1", u"num_5", u"NUM_05", u"GOOD_NIGHT", u""}) {
    PlayRecordingFromMemory(name);
  }
  EXPECT_TRUE(headless::SoundCalls().empty());
}

// A recording's length, which practice waits for before it says the next: its samples over its
// rate, rounded up, for the numbers at both rates and the words; none for a name not there.
TEST(RecordingLengthTest, IsTheRecordingsSamplesOverItsRate) {
  for (const char* name : {"NUM_0", "NUM_56", "NUM_103", "GOOD_MORN", "PRAISE", "ALL_RIGHT"}) {
    SCOPED_TRACE(name);
    const std::wstring wide(name, name + std::strlen(name));
    HRSRC found = FindResourceW(nullptr, wide.c_str(), L"WAVE");
    ASSERT_NE(found, nullptr);
    WaveSamples wave;
    ASSERT_TRUE(
        ReadRiffWave(LockResource(LoadResource(nullptr, found)), SizeofResource(nullptr, found), wave));
    const double ms = wave.size / 2 * 1000.0 / wave.sampleRate;
    EXPECT_GE(RecordingLengthMs(name), ms);
    EXPECT_LT(RecordingLengthMs(name), ms + 1);
  }
  EXPECT_EQ(RecordingLengthMs("NUM_112"), 0u);
  EXPECT_EQ(RecordingLengthMs(""), 0u);
}

}  // namespace
