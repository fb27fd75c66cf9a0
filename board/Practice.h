// Practice: the board says a number, the child finds its tile. Rounds of ten questions (the
// ordinals' nine); a right answer is praised and marked, a wrong one says itself and the question
// comes again, the third wrong one shows the right tile; a question unanswered repeats by itself
// twice at most; each round ends with how many were right the first time.
#pragma once

#include <deque>
#include <string>

#include "board/OneShotTimer.h"
#include "board/PracticeOrder.h"

// What practice tells a screen reader as it says it: the question asked, an answer's result, the
// round's summary.
struct PracticeNews {
  enum Kind { Asked, Right, Wrong, Shown, Summary } kind = Asked;
  int tile = -1;          // the tile asked, or the one chosen (Wrong)
  int right = 0, of = 0;  // the summary's count, of the round's questions
  friend bool operator==(const PracticeNews&, const PracticeNews&) = default;
};

class Practice {
 public:
  // What practice does to the board and says through it.
  class Board {
   public:
    // Starts the recording of that name and returns at once; a new one cuts off the one playing.
    virtual void Say(const std::string& recording) = 0;
    virtual unsigned LengthMs(const std::string& recording) const = 0;
    // The tile gets, or loses, the look of a right answer.
    virtual void Mark(int tile, bool marked) = 0;
    // The tile is lit, as the pointer lights it: the right answer, shown.
    virtual void Light(int tile) = 0;
    // Tells a screen reader what is being said.
    virtual void Tell(const PracticeNews& news) = 0;

   protected:
    ~Board() = default;
  };

  static constexpr unsigned GapMs = 150;       // between the recordings of one reply
  static constexpr unsigned PauseMs = 800;     // after a reply, before the question
  static constexpr unsigned SilenceMs = 7000;  // unanswered this long after it, the question repeats
  static constexpr int Repeats = 2;            // by itself, at most
  static constexpr int Tries = 3;              // wrong answers before the right tile is shown

  Practice(Board& board, OneShotTimer& timer, PracticeRange range, std::uint32_t seed);

  // Asks the first question once `afterMs` have passed (the greeting may still be playing).
  void Start(unsigned afterMs);
  // The child chose a tile: clicked, pressed with the keys, typed or pressed by a screen reader.
  // Between a question and its answer's reply an answer counts; otherwise it is not heard. The
  // home tile is never an answer.
  void Answer(int tile);
  // The question once more, asked for (R, a right click); not while a reply is being said.
  void Again();
  void TimerFired();
  // Practice is left: no more questions, the marked tile unmarked.
  void Stop();

  // The round so far: questions answered (right or shown), right the first time.
  int Asked() const { return asked_; }
  int RightFirstTime() const { return rightFirstTime_; }
  int RoundSize() const { return order_.RoundSize(); }
  // The tile asked now, or -1 before the first question.
  int Question() const { return question_; }
  // Whether the child is being asked now, rather than told something.
  bool Asking() const { return phase_ == Phase::Asking; }

 private:
  enum class Phase { Waiting, Asking, Replying };
  enum class Then { AskAgain, AskNext, Summarise };
  struct Step {
    std::string recording;
    int light = -1;  // the tile lit as it is said
  };

  void AskNext();
  void Ask();
  void Reply(std::deque<Step> steps, Then then);
  void SayNextStep();
  void RightAnswer(int tile);
  void WrongAnswer(int tile);
  // The answer is settled: the next question, or the round's summary after its last.
  Then AfterAnswer() const;
  void Summary();
  void Unmark();

  Board& board_;
  OneShotTimer& timer_;
  PracticeOrder order_;
  Phase phase_ = Phase::Waiting;
  int question_ = -1;
  int wrong_ = 0;    // wrong answers to this question
  int repeats_ = 0;  // times it has repeated by itself since it was last asked
  int asked_ = 0, rightFirstTime_ = 0;
  int marked_ = -1;
  std::deque<Step> steps_;
  Then then_ = Then::AskNext;
};

// The recording that says a tile's number.
std::string RecordingOf(int tile);
