// The practice round on a fake board and timer: what each answer says and shows, the question
// asked again and by itself, the third wrong answer, the round's summary.
#include "board/Practice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/TileTable.h"

namespace {

constexpr unsigned LengthMs = 1000;  // every recording, on this board

class FakeTimer : public OneShotTimer {
 public:
  explicit FakeTimer(std::vector<std::string>& log) : log_(log) {}
  void Start(unsigned ms) override {
    runningMs = ms;
    log_.push_back("timer " + std::to_string(ms));
  }
  void Stop() override { runningMs = 0; }
  unsigned runningMs = 0;

 private:
  std::vector<std::string>& log_;
};

// Writes down what practice does, the question asked as "Q" and the test's wrong tile as "W".
class FakeBoard : public Practice::Board {
 public:
  explicit FakeBoard(std::vector<std::string>& log) : log_(log) {}
  void Say(const std::string& recording) override { log_.push_back("say " + Named(recording)); }
  unsigned LengthMs(const std::string&) const override { return ::LengthMs; }
  void Mark(int tile, bool marked) override {
    log_.push_back(marked ? "mark " + Named(RecordingOf(tile)) : "unmark");
  }
  void Light(int tile) override { log_.push_back("light " + Named(RecordingOf(tile))); }
  void Tell(const PracticeNews& news) override {
    static const char* const kinds[] = {"asked", "right", "wrong", "shown", "summary"};
    told.push_back(std::string(kinds[news.kind]) + " " +
                   (news.kind == PracticeNews::Summary
                        ? std::to_string(news.right) + "/" + std::to_string(news.of)
                        : Named(RecordingOf(news.tile))));
  }

  std::vector<std::string> told;  // as "asked Q", "wrong W", "summary 7/10"
  const Practice* practice = nullptr;
  int wrongTile = -1;

 private:
  std::string Named(const std::string& recording) const {
    if (recording == RecordingOf(practice->Question())) return "Q";
    if (recording == RecordingOf(wrongTile)) return "W";
    return recording;
  }
  std::vector<std::string>& log_;
};

class PracticeTest : public testing::Test {
 protected:
  // Plays a script: 'r' the right tile, 'w' a wrong one, 'h' the home tile, 'a' again, 't' the
  // timer fires (when it runs, as a real one does). What practice did is in log.
  void Play(const std::string& script) {
    for (char step : script) {
      board.wrongTile = practice.Question() == 7 ? 8 : 7;
      switch (step) {
        case 'r': practice.Answer(practice.Question()); break;
        case 'w': practice.Answer(board.wrongTile); break;
        case 'h': practice.Answer(HomeTileIndex); break;
        case 'a': practice.Again(); break;
        case 't':
          if (timer.runningMs) {
            timer.runningMs = 0;
            practice.TimerFired();
          }
          break;
      }
    }
  }

  std::vector<std::string> log;
  FakeTimer timer{log};
  FakeBoard board{log};
  Practice practice{board, timer, PracticeRange::UpToHundred, 47};
  void SetUp() override { board.practice = &practice; }
};

const std::string Asked = "timer 8000";    // the question's length and the silence after it
const std::string Replied = "timer 1800";  // a reply's last recording and the pause after it
const std::string SaidOn = "timer 1150";   // a reply's recording with more to follow

struct Script {
  const char* steps;  // after the first question has been asked
  std::vector<std::string> then;
};

const Script Scripts[] = {
    {"", {}},
    // Right: praise, the tile marked, then after the pause a new question and the mark gone.
    {"r", {"mark Q", "say PRAISE", Replied}},
    {"rt", {"mark Q", "say PRAISE", Replied, "unmark", "say Q", Asked}},
    // Wrong: the chosen tile says itself, then the question again.
    {"w", {"say W", Replied}},
    {"wt", {"say W", Replied, "say Q", Asked}},
    // The third wrong: the chosen tile, then the right one lit and said, then the next question.
    {"wtwtw", {"say W", Replied, "say Q", Asked, "say W", Replied, "say Q", Asked, "say W", SaidOn}},
    {"wtwtwt",
     {"say W", Replied, "say Q", Asked, "say W", Replied, "say Q", Asked, "say W", SaidOn, "light Q", "say Q",
      Replied}},
    // Right at the third try is right, though not the first time.
    {"wtwtr",
     {"say W", Replied, "say Q", Asked, "say W", Replied, "say Q", Asked, "mark Q", "say PRAISE", Replied}},
    // The home tile is no answer.
    {"h", {}},
    {"hr", {"mark Q", "say PRAISE", Replied}},
    // Nothing counts while a reply is said: neither an answer nor again.
    {"rw", {"mark Q", "say PRAISE", Replied}},
    {"wr", {"say W", Replied}},
    {"wa", {"say W", Replied}},
    // Again, asked for: the question, and the silence counted afresh.
    {"a", {"say Q", Asked}},
    {"aa", {"say Q", Asked, "say Q", Asked}},
    // By itself after the silence, twice; then the board waits, quiet, with no timer.
    {"t", {"say Q", Asked}},
    {"tt", {"say Q", Asked, "say Q"}},
    {"ttt", {"say Q", Asked, "say Q"}},
    {"tta", {"say Q", Asked, "say Q", "say Q"}},
    {"ttr", {"say Q", Asked, "say Q", "mark Q", "say PRAISE", Replied}},
    // Asked again after a wrong answer, it may repeat twice more.
    {"ttwttt", {"say Q", Asked, "say Q", "say W", Replied, "say Q", Asked, "say Q", Asked, "say Q"}},
};

TEST_F(PracticeTest, EachAnswerAndSilenceDoesWhatItShould) {
  for (const Script& s : Scripts) {
    log.clear();
    timer.runningMs = 0;
    practice.Start(0);
    ASSERT_EQ(log, (std::vector<std::string>{"say Q", Asked})) << "the first question";
    log.clear();
    Play(s.steps);
    EXPECT_EQ(log, s.then) << "script \"" << s.steps << '"';
    practice.Stop();
  }
}

// What a screen reader is told as it is said: the question once each time it is asked anew (not
// its repeats), the answer's result, the right tile when it is shown.
TEST_F(PracticeTest, AReaderIsToldTheQuestionAndEachAnswersResult) {
  const Script told[] = {
      {"", {"asked Q"}},
      {"rt", {"asked Q", "right Q", "asked Q"}},
      {"wt", {"asked Q", "wrong W", "asked Q"}},
      {"wtwtwt", {"asked Q", "wrong W", "asked Q", "wrong W", "asked Q", "wrong W", "shown Q"}},
      {"tta", {"asked Q"}},
      {"h", {"asked Q"}},
  };
  for (const Script& s : told) {
    board.told.clear();
    practice.Start(0);
    Play(s.steps);
    EXPECT_EQ(board.told, s.then) << "script \"" << s.steps << '"';
    practice.Stop();
  }
}

TEST_F(PracticeTest, AfterTheRepeatsNoTimerRuns) {
  practice.Start(0);
  Play("tt");
  EXPECT_EQ(timer.runningMs, 0u);
  EXPECT_TRUE(practice.Asking());
}

TEST_F(PracticeTest, TheFirstQuestionWaitsForTheGreeting) {
  practice.Start(1500);
  EXPECT_EQ(log, (std::vector<std::string>{"timer 1500"}));
  EXPECT_FALSE(practice.Asking());
  Play("r");  // no question yet: no answer either
  EXPECT_EQ(log.size(), 1u);
  Play("t");
  EXPECT_EQ(log, (std::vector<std::string>{"timer 1500", "say Q", Asked}));
}

TEST_F(PracticeTest, StoppingUnmarksAndStopsTheTimer) {
  practice.Start(0);
  Play("r");
  log.clear();
  practice.Stop();
  EXPECT_EQ(log, (std::vector<std::string>{"unmark"}));
  EXPECT_EQ(timer.runningMs, 0u);
  Play("rat");
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(PracticeTest, EveryQuestionOfARoundIsANewOne) {
  practice.Start(0);
  std::vector<int> asked{practice.Question()};
  for (int i = 1; i < practice.RoundSize(); ++i) {
    Play("rt");
    EXPECT_EQ(std::count(asked.begin(), asked.end(), practice.Question()), 0) << "question " << i;
    asked.push_back(practice.Question());
  }
}

// A round answered: `right` of its questions right the first time (the first ones), the others
// right at the second try, or left to the third wrong one when `shown`.
struct Round {
  PracticeRange range;
  int right;
  bool shown;
  std::vector<std::string> summary;  // what is said, the count's tile marked while it is
};

const Round Rounds[] = {
    {PracticeRange::UpToTen, 7, false, {"mark NUM_7", "say RIGHT", "say NUM_7", "say OF_TEN"}},
    {PracticeRange::UpToHundred, 0, false, {"mark NUM_0", "say RIGHT", "say NUM_0", "say OF_TEN"}},
    {PracticeRange::UpToHundred, 3, true, {"mark NUM_3", "say RIGHT", "say NUM_3", "say OF_TEN"}},
    {PracticeRange::Everything, 9, false, {"mark NUM_9", "say RIGHT", "say NUM_9", "say OF_TEN"}},
    {PracticeRange::UpToTwenty, 10, false, {"mark NUM_10", "say ALL_RIGHT"}},
    {PracticeRange::Ordinals, 8, false, {"mark NUM_8", "say RIGHT", "say NUM_8", "say OF_NINE"}},
    {PracticeRange::Ordinals, 9, false, {"mark NUM_9", "say ALL_RIGHT"}},
};

// Only what is said and marked, from the given entry on; the timers and unmarks left out.
std::vector<std::string> SaidAndMarked(const std::vector<std::string>& log, std::size_t from) {
  std::vector<std::string> kept;
  for (std::size_t i = from; i < log.size(); ++i)
    if (log[i].starts_with("say") || log[i].starts_with("mark")) kept.push_back(log[i]);
  return kept;
}

TEST(PracticeRound, EndsWithHowManyWereRightTheFirstTimeThenANewRound) {
  for (const Round& r : Rounds) {
    SCOPED_TRACE(::testing::Message() << r.right << " right of " << static_cast<int>(r.range));
    std::vector<std::string> log;
    FakeTimer timer{log};
    FakeBoard board{log};
    Practice practice{board, timer, r.range, 3};
    board.practice = &practice;
    const auto fire = [&] {
      ASSERT_NE(timer.runningMs, 0u);
      timer.runningMs = 0;
      practice.TimerFired();
    };
    const auto wrongTile = [&] { return practice.Question() == 50 ? 51 : 50; };
    practice.Start(0);
    for (int question = 0; question < practice.RoundSize(); ++question) {
      if (question >= r.right) {
        // Each wrong answer said, then the question again; or after the last, the right tile.
        for (int tries = 0; tries < (r.shown ? Practice::Tries : 1); ++tries) {
          practice.Answer(wrongTile());
          fire();
        }
      }
      if (question < r.right || !r.shown) {
        EXPECT_EQ(practice.Asked(), question);
        practice.Answer(practice.Question());
      }
      ASSERT_EQ(practice.RightFirstTime(), std::min(question + 1, r.right));
      if (question + 1 < practice.RoundSize()) fire();
    }
    const std::size_t summaryStart = log.size();
    fire();  // the last praise, or the last right tile, said: the summary
    for (std::size_t word = 1; word < r.summary.size() - 1; ++word) fire();
    EXPECT_EQ(SaidAndMarked(log, summaryStart), r.summary);
    EXPECT_EQ(board.told.back(),
              "summary " + std::to_string(r.right) + "/" + std::to_string(practice.RoundSize()));
    EXPECT_EQ(practice.Asked(), 0);
    EXPECT_EQ(practice.RightFirstTime(), 0);
    const std::size_t newRound = log.size();
    fire();
    EXPECT_EQ(std::vector<std::string>(log.begin() + newRound, log.end()),
              (std::vector<std::string>{"unmark", "say Q", Asked}));
    EXPECT_TRUE(practice.Asking());
  }
}

}  // namespace
