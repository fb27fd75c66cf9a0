// Practice on a real main window: started by F2 or before the window is shown, answered by the
// mouse, the keys, typing and a screen reader, the question again by R and a right click, the
// right answer's mark, and the board as it was once practice is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "speech/Greeting.h"
#include "speech/RecordingLength.h"
#include "winapi.h"

namespace {

const void* BytesOf(const std::string& name) {
  const std::wstring wide(name.begin(), name.end());
  HRSRC found = FindResourceW(nullptr, wide.c_str(), L"WAVE");
  return found ? LockResource(LoadResource(nullptr, found)) : nullptr;
}

// The names of the recordings the window has played, oldest first.
std::vector<std::string> Said() {
  std::vector<std::string> names;
  for (const headless::SoundCall& call : headless::SoundCalls()) {
    std::string name = "?";
    for (int tile = 0; tile < HomeTileIndex; ++tile)
      if (BytesOf(RecordingOf(tile)) == call.bytes) name = RecordingOf(tile);
    for (const char* words : {"PRAISE", "ALL_RIGHT", "RIGHT", "OF_TEN", "OF_NINE"})
      if (BytesOf(words) == call.bytes) name = words;
    names.push_back(call.function == "PlaySoundA" ? call.name : name);
  }
  return names;
}

std::string LastSaid() {
  const std::vector<std::string> said = Said();
  return said.empty() ? "" : said.back();
}

// The painted window, pixel by pixel; text leaves no pixels, as it would be drawn over.
class PixelCanvas final : public backend::Canvas {
 public:
  PixelCanvas() : pixels(BoardClientWidth * BoardClientHeight, 0xABCDEF) {}
  void FillRect(int left, int top, int width, int height, backend::Rgb color) override {
    for (int y = std::max(top, 0); y < std::min(top + height, BoardClientHeight); ++y)
      for (int x = std::max(left, 0); x < std::min(left + width, BoardClientWidth); ++x)
        pixels[y * BoardClientWidth + x] = color;
  }
  void TextCentered(int, int, int, int, const backend::Text&, const backend::Font&) override {}
  backend::Rgb At(int x, int y) const { return pixels[y * BoardClientWidth + x]; }
  std::vector<backend::Rgb> pixels;
};

PixelCanvas Painted() {
  PixelCanvas canvas;
  Form1->Paint(canvas);
  return canvas;
}

class PracticeBoardTest : public ShownMainWindowTest {
 public:
  void Key(TKey key) {
    Form1->KeyPressed(key, 0, false);
    Form1->KeyReleased(key, 0);
  }
  void StartByF2() {
    Key(TKey::vkF2);
    ASSERT_TRUE(Form1->Practising());
  }
  // The tile the last question asked for.
  int Question() {
    const std::string said = LastSaid();
    EXPECT_TRUE(said.starts_with("NUM_")) << said;
    return said.starts_with("NUM_") ? std::stoi(said.substr(4)) : -1;
  }
  static int WrongFor(int question) { return question == 7 ? 8 : 7; }
  void Click(int index, TMouseButton button = TMouseButton::mbLeft) {
    MoveOver(index);
    Form1->ButtonPressed(button, CentreX(Tile(index)), CentreY(Tile(index)));
    Form1->ButtonReleased(button, CentreX(Tile(index)), CentreY(Tile(index)));
  }
  void FireTimer() {
    ASSERT_NE(headless::TimerMs(), 0u);
    headless::TimerMs() = 0;
    Form1->TimerFired();
  }
  int NodeOf(int tile) {
    const backend::AccessibleTree tree = Form1->AccessibleTree();
    for (int i = 0; i < static_cast<int>(tree.nodes.size()); ++i)
      if (tree.nodes[i].name == Tile(tile)->AccessibleName()) return i;
    return -1;
  }
};

TEST_F(PracticeBoardTest, F2AsksAQuestionAtOnceOnACaptionedBoard) {
  StartByF2();
  EXPECT_TRUE(TilesLabelled);
  const int question = Question();
  EXPECT_GE(question, 0);
  EXPECT_LT(question, HomeTileIndex);
  EXPECT_EQ(Said().size(), 1u);
  EXPECT_EQ(headless::TimerMs(), RecordingLengthMs(RecordingOf(question)) + Practice::SilenceMs);
}

// Every way of choosing a tile answers: each chooses the right tile here, and is praised.
TEST_F(PracticeBoardTest, EveryWayOfChoosingATileAnswers) {
  struct Way {
    const char* name;
    void (*choose)(PracticeBoardTest&, int tile);
  };
  const Way ways[] = {
      {"a click", [](PracticeBoardTest& t, int tile) { t.Click(tile); }},
      {"a screen reader's action",
       [](PracticeBoardTest& t, int tile) { Form1->AccessibleActionRequested(t.NodeOf(tile)); }},
      {"Enter on the lit tile",
       [](PracticeBoardTest& t, int tile) {
         Form1->AccessibleFocusRequested(t.NodeOf(tile));
         t.Key(TKey::vkReturn);
       }},
      {"typing its number",
       [](PracticeBoardTest& t, int tile) {
         const long number = NumberOnTile(tile);
         if (number < 0) return t.Click(tile);  // an ordinal: no number to type
         for (char digit : std::to_string(number))
           t.Key(static_cast<TKey>(static_cast<int>(TKey::vk0) + digit - '0'));
         if (headless::TimerMs() == TypedNumber::PauseMs) t.FireTimer();  // the pause ends the number
       }},
  };
  StartByF2();
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    const int question = Question();
    way.choose(*this, question);
    EXPECT_EQ(LastSaid(), "PRAISE");
    EXPECT_EQ(Tile(question)->FrameWidth(), 2);
    FireTimer();  // the pause after the praise: the next question, the mark gone
    EXPECT_EQ(Tile(question)->FrameWidth(), 0);
    EXPECT_NE(Question(), question);
  }
}

TEST_F(PracticeBoardTest, AWrongTileSaysItselfThenTheQuestionComesAgain) {
  StartByF2();
  const int question = Question();
  Click(WrongFor(question));
  EXPECT_EQ(LastSaid(), RecordingOf(WrongFor(question)));
  FireTimer();
  EXPECT_EQ(LastSaid(), RecordingOf(question));
}

TEST_F(PracticeBoardTest, TheThirdWrongAnswerLightsAndSaysTheRightTile) {
  StartByF2();
  const int question = Question();
  for (int tries = 0; tries < Practice::Tries; ++tries) {
    Click(WrongFor(question));
    FireTimer();
  }
  EXPECT_EQ(LastSaid(), RecordingOf(question));
  EXPECT_EQ(Form1->HotTile, question);
  EXPECT_EQ(Tile(question)->Color(), clWhite);
  FireTimer();
  EXPECT_NE(Question(), question);
}

TEST_F(PracticeBoardTest, TheHomeTileDoesNothingInPractice) {
  StartByF2();
  const std::vector<std::string> before = Said();
  Click(HomeTileIndex);
  Form1->AccessibleActionRequested(NodeOf(HomeTileIndex));
  EXPECT_EQ(Said(), before);
  EXPECT_TRUE(headless::ShellCalls().empty());
  Click(Question());  // nor was it a wrong answer: the question still waits for its tile
  EXPECT_EQ(LastSaid(), "PRAISE");
}

TEST_F(PracticeBoardTest, RAndARightClickAnywhereAskAgain) {
  StartByF2();
  const int question = Question();
  Key(TKey::vkR);
  Click(WrongFor(question), TMouseButton::mbRight);
  EXPECT_EQ(Tile(WrongFor(question))->Font().Color(), clNavy);  // lit, not pressed
  Form1->ButtonPressed(TMouseButton::mbRight, 2, 2);            // the margin, on no tile
  Form1->ButtonReleased(TMouseButton::mbRight, 2, 2);
  EXPECT_EQ(Said(), std::vector<std::string>(4, RecordingOf(question)));
}

// Typing a number waits a pause for a longer one; practice's own wait is longer, and both go on.
TEST_F(PracticeBoardTest, TheTypedNumbersPauseAndPracticesWaitShareTheTimer) {
  StartByF2();
  const int question = Question();
  Key(TKey::vk1);  // 10 to 19, 100, 1000... begin with 1: a pause decides
  EXPECT_EQ(headless::TimerMs(), TypedNumber::PauseMs);
  FireTimer();
  EXPECT_EQ(LastSaid(), question == 1 ? "PRAISE" : "NUM_1");
  EXPECT_NE(headless::TimerMs(), 0u);
}

TEST_F(PracticeBoardTest, F2AgainLeavesTheBoardAsItWas) {
  MoveOver(56);
  Form1->PointerLeft();
  const PixelCanvas before = Painted();
  StartByF2();
  const int question = Question();
  Click(question);
  ASSERT_EQ(Tile(question)->FrameWidth(), 2);
  Form1->PointerLeft();
  Key(TKey::vkF2);
  EXPECT_FALSE(Form1->Practising());
  EXPECT_EQ(headless::TimerMs(), 0u);
  EXPECT_EQ(Painted().pixels, before.pixels);
  headless::ClearRecords();
  Click(56);
  EXPECT_EQ(Said(), std::vector<std::string>{"NUM_56"});
  Key(TKey::vkR);
  EXPECT_EQ(Said().size(), 1u);
}

TEST_F(PracticeBoardTest, WithoutPracticeRAndF2WithCtrlDoNothing) {
  Key(TKey::vkR);
  EXPECT_FALSE(TilesLabelled);  // R is no key of the board's: the picture stays
  Form1->KeyPressed(TKey::vkF2, ssCtrl, false);
  EXPECT_FALSE(Form1->Practising());
  Form1->ButtonPressed(TMouseButton::mbRight, 2, 2);
  EXPECT_TRUE(headless::SoundCalls().empty());
}

// The mark: a frame in the caption's colour just inside the bevel (red while the click's press
// shows, navy once the pointer moves on the lit tile), which shows by its shape against the
// plain lit tile.
TEST_F(PracticeBoardTest, TheRightAnswersMarkIsAFrameInTheCaptionsColour) {
  StartByF2();
  const int question = Question();
  MoveOver(question);
  const PixelCanvas lit = Painted();
  Click(question);
  const PixelCanvas marked = Painted();
  MoveOver(question);
  const PixelCanvas markedAndLit = Painted();
  const TileBounds b = BoundsOf(question);
  const backend::Rgb navy = ColorToRGB(clNavy), white = ColorToRGB(clWhite), red = ColorToRGB(clRed);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{b.left + 1, b.top + 1},
                                                             {b.left + 2, b.top + b.height / 2},
                                                             {b.left + b.width - 2, b.top + 5},
                                                             {b.left + b.width / 2, b.top + b.height - 3}}) {
    EXPECT_EQ(lit.At(x, y), white) << x << "," << y;
    EXPECT_EQ(marked.At(x, y), red) << x << "," << y;
    EXPECT_EQ(markedAndLit.At(x, y), navy) << x << "," << y;
  }
  EXPECT_EQ(markedAndLit.At(b.left + 3, b.top + 3), white);
  EXPECT_EQ(markedAndLit.At(b.left, b.top + 5), lit.At(b.left, b.top + 5));  // the bevel as it was
  // Everything else as it was.
  int changed = 0;
  for (int y = 0; y < BoardClientHeight; ++y)
    for (int x = 0; x < BoardClientWidth; ++x) changed += markedAndLit.At(x, y) != lit.At(x, y);
  EXPECT_EQ(changed, 2 * 2 * (b.width - 2) + 2 * 2 * (b.height - 6));
}

// A screen reader is told through the window's description, given with the accessible tree: the
// question, the result, the tile shown; nothing once practice is left.
TEST_F(PracticeBoardTest, AReaderIsToldWhatIsSaidByTheWindowsDescription) {
  const auto told = [] { return headless::AccessibleTrees().back().description; };
  StartByF2();
  int question = Question();
  const String name = Tile(question)->AccessibleName();
  EXPECT_EQ(told(), u"Find " + name);
  Click(question);
  EXPECT_EQ(told(), u"Right: " + name);
  FireTimer();
  question = Question();
  Click(WrongFor(question));
  EXPECT_EQ(told(), Tile(WrongFor(question))->AccessibleName() + u" is not it");
  FireTimer();
  EXPECT_EQ(told(), u"Find " + Tile(question)->AccessibleName());
  for (int tries = 1; tries < Practice::Tries; ++tries) {
    Click(WrongFor(question));
    FireTimer();
  }
  EXPECT_EQ(told(), u"It is " + Tile(question)->AccessibleName());
  for (const backend::AccessibleNode& node : headless::AccessibleTrees().back().nodes)
    EXPECT_FALSE(node.name.empty());  // the tiles keep their names
  Key(TKey::vkF2);
  EXPECT_EQ(told(), u"");
}

class PracticeFromTheStartTest : public MainWindowTest {};

TEST_F(PracticeFromTheStartTest, TheFirstQuestionFollowsTheGreeting) {
  Form1->StartPractice(PracticeRange::UpToTen);
  Form1->Show();
  ASSERT_EQ(headless::SoundCalls().size(), 1u);  // the greeting alone
  EXPECT_EQ(headless::SoundCalls()[0].function, "PlaySoundA");
  EXPECT_TRUE(TilesLabelled);
  EXPECT_EQ(headless::TimerMs(), RecordingLengthMs(GreetingForHour(LocalHour())) + Practice::PauseMs);
  headless::TimerMs() = 0;
  Form1->TimerFired();
  const std::string said = LastSaid();
  ASSERT_TRUE(said.starts_with("NUM_")) << said;
  EXPECT_LE(std::stoi(said.substr(4)), 10);
}

}  // namespace
