// The practice round as one state machine: waiting to start, asking, or replying to an answer
// (a sequence of recordings, each timed by its length, then what comes next).
#include "board/Practice.h"

#include <utility>

#include "board/TileTable.h"

std::string RecordingOf(int tile) { return "NUM_" + std::to_string(tile); }

Practice::Practice(Board& board, OneShotTimer& timer, PracticeRange range, std::uint32_t seed)
    : board_(board), timer_(timer), order_(range, seed) {}

void Practice::Start(unsigned afterMs) {
  phase_ = Phase::Waiting;
  if (afterMs == 0) {
    AskNext();
  } else {
    timer_.Start(afterMs);
  }
}

void Practice::Stop() {
  timer_.Stop();
  steps_.clear();
  Unmark();
  phase_ = Phase::Waiting;
}

void Practice::AskNext() {
  question_ = order_.Next();
  wrong_ = 0;
  Ask();
}

void Practice::Ask() {
  Unmark();
  phase_ = Phase::Asking;
  repeats_ = 0;
  const std::string question = RecordingOf(question_);
  board_.Tell({PracticeNews::Asked, question_});
  board_.Say(question);
  timer_.Start(board_.LengthMs(question) + SilenceMs);
}

void Practice::Again() {
  if (phase_ != Phase::Asking) return;
  const std::string question = RecordingOf(question_);
  board_.Say(question);
  // The silence counts afresh, unless the question has already repeated all it may.
  if (repeats_ < Repeats) timer_.Start(board_.LengthMs(question) + SilenceMs);
}

void Practice::Answer(int tile) {
  if (phase_ != Phase::Asking || tile < 0 || tile >= HomeTileIndex) return;
  if (tile == question_) {
    RightAnswer(tile);
  } else {
    WrongAnswer(tile);
  }
}

void Practice::RightAnswer(int tile) {
  if (wrong_ == 0) ++rightFirstTime_;
  ++asked_;
  board_.Mark(tile, true);
  marked_ = tile;
  board_.Tell({PracticeNews::Right, tile});
  Reply({{"PRAISE"}}, AfterAnswer());
}

// She hears what she chose; after the last try, the right tile lit and said too.
void Practice::WrongAnswer(int tile) {
  board_.Tell({PracticeNews::Wrong, tile});
  if (++wrong_ < Tries) {
    Reply({{RecordingOf(tile)}}, Then::AskAgain);
    return;
  }
  ++asked_;
  Reply({{RecordingOf(tile)}, {RecordingOf(question_), question_}}, AfterAnswer());
}

Practice::Then Practice::AfterAnswer() const {
  return asked_ == RoundSize() ? Then::Summarise : Then::AskNext;
}

void Practice::Reply(std::deque<Step> steps, Then then) {
  phase_ = Phase::Replying;
  steps_ = std::move(steps);
  then_ = then;
  SayNextStep();
}

void Practice::SayNextStep() {
  const Step step = std::move(steps_.front());
  steps_.pop_front();
  if (step.light >= 0) {
    board_.Light(step.light);
    board_.Tell({PracticeNews::Shown, step.light});
  }
  board_.Say(step.recording);
  timer_.Start(board_.LengthMs(step.recording) + (steps_.empty() ? PauseMs : GapMs));
}

// "Верно: семь из десяти", the count's tile marked while it is said; all of them right, a
// praise of its own.
void Practice::Summary() {
  Unmark();
  board_.Mark(rightFirstTime_, true);
  marked_ = rightFirstTime_;
  std::deque<Step> words;
  if (rightFirstTime_ == RoundSize()) {
    words = {{"ALL_RIGHT"}};
  } else {
    words = {{"RIGHT"}, {RecordingOf(rightFirstTime_)}, {RoundSize() == 10 ? "OF_TEN" : "OF_NINE"}};
  }
  board_.Tell({PracticeNews::Summary, -1, rightFirstTime_, RoundSize()});
  asked_ = rightFirstTime_ = 0;
  Reply(std::move(words), Then::AskNext);
}

void Practice::TimerFired() {
  switch (phase_) {
    case Phase::Waiting: AskNext(); return;
    case Phase::Asking:
      if (repeats_ == Repeats) return;
      board_.Say(RecordingOf(question_));
      // After the last repeat the board waits, silent, for an answer.
      if (++repeats_ < Repeats) timer_.Start(board_.LengthMs(RecordingOf(question_)) + SilenceMs);
      return;
    case Phase::Replying:
      if (!steps_.empty()) {
        SayNextStep();
        return;
      }
      switch (then_) {
        case Then::AskAgain: Ask(); return;
        case Then::AskNext: AskNext(); return;
        case Then::Summarise: Summary(); return;
      }
  }
}

void Practice::Unmark() {
  if (marked_ < 0) return;
  board_.Mark(std::exchange(marked_, -1), false);
}
