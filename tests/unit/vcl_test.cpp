// The form layer on its own: fonts, formatting, ownership and how a form routes the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Forms.h"

using namespace vcl;

namespace {

TEST(FontTest, SizeAndHeightFollowEachOtherAt96Dpi) {
  struct Case {
    int points, height;
  };
  for (const Case c : {Case{8, -11}, Case{10, -13}, Case{11, -15}, Case{12, -16}, Case{14, -19}}) {
    TFont font;
    font.SetSize(c.points);
    EXPECT_EQ(font.Height(), c.height) << c.points << " pt";
    EXPECT_EQ(font.Size(), c.points) << c.points << " pt";
  }
}

TEST(FormatTest, FormatsIntegersAndRejectsWhatItCannotFormat) {
  EXPECT_EQ(Format(u"%i", 0), u"0");
  EXPECT_EQ(Format(u"%i", 112), u"112");
  EXPECT_EQ(Format(u"NUM_%d (100%%)", -7), u"NUM_-7 (100%)");
  EXPECT_THROW(Format(u"%s", 1), Exception);
  EXPECT_THROW(Format(u"50%", 1), Exception);
}

TEST(StringTest, WellFormedTextGoesBothWaysUnchanged) {
  struct Case {
    std::string utf8;
    String utf16;
  };
  const Case cases[] = {
      {"9-\xD0\xB9", u"9-\u0439"},                   // "9-й"
      {"\xF0\x9F\x94\x8A", u"\U0001F50A"},           // outside the BMP
      {std::string("a\0b", 3), String(u"a\0b", 3)},  // NUL is text too
      {"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80", u"\u007F\u0080\u07FF\u0800"},
      {"\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF", u"\uD7FF\uE000\uFFFF"},  // around the surrogates
      {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\U00010000\U0010FFFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToString(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(StringToUtf8(c.utf16), c.utf8) << c.utf8;
  }
}

// Each malformed sequence (the longest start of a well-formed one, or else one byte) is one
// U+FFFD, and what follows it is read afresh, as every mature converter does.
TEST(StringTest, EachMalformedUtf8SequenceBecomesOneReplacementAndTheRestSurvives) {
  struct Case {
    std::string what, utf8;
    String utf16;
  };
  const Case cases[] = {
      {"a lead byte without its continuation", "\xE2\x41\x42", u"\uFFFDAB"},
      {"a continuation byte alone", "\x80\x41", u"\uFFFDA"},
      {"a 3-byte sequence cut after 2", "\xE2\x82\x41", u"\uFFFDA"},
      {"a 4-byte sequence cut at the end", "A\xF0\x9F\x94", u"A\uFFFD"},
      {"a cut sequence before a whole one", "\xE2\x82\xE2\x82\xAC", u"\uFFFD\u20AC"},
      {"a 2-byte lead at the end", "A\xDF", u"A\uFFFD"},
      {"overlong '/' in 2 bytes", "\xC0\xAF!", u"\uFFFD\uFFFD!"},
      {"overlong U+007F in 2 bytes", "\xC1\xBF", u"\uFFFD\uFFFD"},
      {"overlong '/' in 3 bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
      {"overlong '/' in 4 bytes", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"a high surrogate in UTF-8",
       "\xED\xA0\x80"
       "A",
       u"\uFFFD\uFFFD\uFFFDA"},
      {"a low surrogate in UTF-8", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
      {"U+110000, past the last code point", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"F5, never a lead", "\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"a 5-byte form", "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"FE and FF", "\xFE\xFFz", u"\uFFFD\uFFFDz"},
      {"a whole sequence then a stray continuation", "\xE1\x80\x80\xBF", u"\u1000\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToString(c.utf8), c.utf16) << c.what;
}

TEST(StringTest, EachLoneSurrogateBecomesOneReplacementAndTheRestSurvives) {
  struct Case {
    std::string what;
    String utf16;
    std::string utf8;
  };
  const std::string fffd = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"a high surrogate before a letter", {0xD800, u'A'}, fffd + "A"},
      {"a low surrogate before a letter", {0xDC00, u'A'}, fffd + "A"},
      {"a high surrogate at the end", {u'A', 0xDBFF}, "A" + fffd},
      {"a low surrogate then a high one", {0xDC00, 0xD800}, fffd + fffd},
      {"a high surrogate before a whole pair", {0xD800, 0xD83D, 0xDD0A}, fffd + "\xF0\x9F\x94\x8A"},
      {"a pair then a low surrogate", {0xD83D, 0xDD0A, 0xDD0A}, "\xF0\x9F\x94\x8A" + fffd},
  };
  for (const Case& c : cases) EXPECT_EQ(StringToUtf8(c.utf16), c.utf8) << c.what;
}

struct CountedPanel : TPanel {
  CountedPanel(TComponent* owner, int& alive) : TPanel(owner), alive_(alive) { ++alive_; }
  ~CountedPanel() override { --alive_; }
  int& alive_;
};

TEST(OwnershipTest, OwnerDestroysWhatItOwnsAndFreedControlsLeaveTheirParent) {
  int alive = 0;
  auto* form = new TForm(nullptr, TFormDefinition{});
  auto* first = new CountedPanel(form, alive);
  auto* second = new CountedPanel(form, alive);
  first->SetParent(form);
  second->SetParent(form);
  delete first;
  ASSERT_EQ(form->Controls().size(), 1u);
  EXPECT_EQ(form->Controls()[0], second);
  delete form;
  EXPECT_EQ(alive, 0);
}

TEST(ParentFontTest, AChildTakesItsParentsFontUntilItChangesItsOwn) {
  TFormDefinition definition;
  definition.Font = {
      .Charset = TFontCharset::Ansi, .Color = clWindowText, .Height = -13, .Name = u"Arial", .Style = fsBold};
  TForm form(nullptr, definition);
  auto* panel = new TPanel(&form);
  EXPECT_TRUE(panel->ParentFont());
  panel->SetParent(&form);
  EXPECT_EQ(panel->Font().Name(), u"Arial");
  EXPECT_EQ(panel->Font().Height(), -13);
  EXPECT_EQ(panel->Font().Style(), TFontStyles{fsBold});
  panel->Font().SetColor(clWhite);
  EXPECT_FALSE(panel->ParentFont());
  EXPECT_EQ(panel->Font().Style(), TFontStyles{fsBold});
}

// The program's main form as stored (TFORM1), with the handlers it names doing nothing.
struct StoredMainForm : TForm {
  StoredMainForm()
      : TForm(nullptr, u"TFORM1",
              {{u"FormShow", Method<&StoredMainForm::FormShow>(this)},
               {u"FormClose", Method<&StoredMainForm::FormClose>(this)}}) {}
  void FormShow(TObject*) {}
  void FormClose(TObject*, TCloseAction&) {}
};

// A stored form read ahead serves the next form made from it; the one after reads it again, so
// each is the whole stored form.
TEST(ReadAheadTest, EachFormMadeFromAStoredFormReadAheadIsWhole) {
  ReadStoredFormAhead(u"TFORM1");
  for (int made = 0; made < 2; ++made) {
    const StoredMainForm form;
    EXPECT_EQ(form.Caption(), u"Tallyo_47") << "form " << made;
    EXPECT_EQ(form.Color(), clNavy) << "form " << made;
  }
}

// Missing when read ahead, a stored form is still the fault it always was, where its form is made.
TEST(ReadAheadTest, AStoredFormThatCannotBeReadAheadFailsWhereItsFormIsMade) {
  EXPECT_NO_THROW(ReadStoredFormAhead(u"NO_SUCH_FORM"));
  try {
    const TForm form(nullptr, u"NO_SUCH_FORM", {});
    ADD_FAILURE() << "a form was made from a stored form that is not there";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), u"Resource NO_SUCH_FORM not found");
  }
}

// A form that notes, as it is destroyed, what its owner and the global application are then.
struct LifetimeProbe : TForm {
  explicit LifetimeProbe(TComponent* owner) : TForm(owner, TFormDefinition{}) {}
  ~LifetimeProbe() override {
    ownerWasAnApplication = dynamic_cast<TApplication*>(Owner()) != nullptr;
    applicationAtDestruction = Application;
  }
  static inline bool ownerWasAnApplication = false;
  static inline TApplication* applicationAtDestruction = nullptr;
};

TEST(ApplicationTest, DestroysItsFormsWhileWholeAndThenForgetsItself) {
  TApplication* const global = Application;
  {
    TApplication application;
    Application = &application;
    LifetimeProbe* form = nullptr;
    application.CreateForm(form);
    ASSERT_EQ(application.MainForm(), form);
  }
  // Destroyed from the application's own destructor, not after it as a mere component.
  EXPECT_TRUE(LifetimeProbe::ownerWasAnApplication);
  EXPECT_NE(LifetimeProbe::applicationAtDestruction, nullptr);
  EXPECT_EQ(Application, nullptr);
  Application = global;
}

// The i-th of a row of 30-pixel panels on the form, 10 pixels apart, tagged with i.
TPanel* PanelInRow(TForm& form, int i) {
  TPanel* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetLeft(10 + 40 * i);
  panel->SetTop(10);
  panel->SetWidth(30);
  panel->SetHeight(30);
  panel->Tag = i;
  return panel;
}

// Two panels side by side, each logging what reaches it.
class RoutingTest : public ::testing::Test, public TObject {
 protected:
  void SetUp() override {
    for (int i = 0; i < 2; ++i) {
      TPanel* panel = PanelInRow(form, i);
      panel->OnMouseMove = Method<&RoutingTest::Moved>(this);
      panel->OnMouseDown = Method<&RoutingTest::Down>(this);
      panel->OnMouseUp = Method<&RoutingTest::Up>(this);
      panel->OnMouseLeave = Method<&RoutingTest::Left>(this);
      panel->OnClick = Method<&RoutingTest::Clicked>(this);
      panels.push_back(panel);
    }
  }

  void Log(TObject* sender, const std::string& what) {
    log.push_back(what + std::to_string(static_cast<TControl*>(sender)->Tag));
  }
  void Moved(TObject* sender, TShiftState, int x, int y) {
    Log(sender, "move(" + std::to_string(x) + "," + std::to_string(y) + ")");
  }
  void Down(TObject* sender, TMouseButton button, TShiftState, int, int) {
    Log(sender, button == TMouseButton::mbLeft ? "down-left" : "down-other");
  }
  void Up(TObject* sender, TMouseButton, TShiftState, int, int) { Log(sender, "up"); }
  void Left(TObject* sender) { Log(sender, "leave"); }
  void Clicked(TObject* sender) { Log(sender, "click"); }

  TForm form{nullptr, TFormDefinition{}};
  std::vector<TPanel*> panels;
  std::vector<std::string> log;
};

TEST_F(RoutingTest, MovementReachesTheControlUnderThePointerAndLeavingIsReported) {
  form.PointerMoved(5, 5);  // the form's own background
  form.PointerMoved(12, 15);
  form.PointerMoved(13, 15);
  form.PointerMoved(45, 20);  // the 10-pixel gap between the panels
  form.PointerMoved(55, 20);
  form.PointerLeft();
  EXPECT_EQ(log, (std::vector<std::string>{"move(2,5)0", "move(3,5)0", "leave0", "move(5,10)1", "leave1"}));
}

TEST_F(RoutingTest, AClickIsALeftPressAndReleaseOnTheSameControl) {
  form.PointerMoved(20, 20);
  form.ButtonPressed(TMouseButton::mbLeft, 20, 20);
  form.ButtonReleased(TMouseButton::mbLeft, 21, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"move(10,10)0", "down-left0", "up0", "click0"}));
}

TEST_F(RoutingTest, OtherButtonsPressButDoNotClick) {
  for (TMouseButton button : {TMouseButton::mbRight, TMouseButton::mbMiddle}) {
    log.clear();
    form.ButtonPressed(button, 20, 20);
    form.ButtonReleased(button, 20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"down-other0", "up0"}));
  }
}

TEST_F(RoutingTest, ThePressedControlHoldsThePointerUntilRelease) {
  form.PointerMoved(20, 20);
  form.ButtonPressed(TMouseButton::mbLeft, 20, 20);
  form.PointerMoved(60, 20);  // over the other panel, button still down
  form.ButtonReleased(TMouseButton::mbLeft, 60, 20);
  // The first panel is left and gets the release, but no click; the second hears nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"move(10,10)0", "down-left0", "leave0", "up0"}));
  log.clear();
  form.PointerMoved(61, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"move(11,10)1"}));
}

TEST_F(RoutingTest, AFreedControlIsForgottenByTheForm) {
  form.PointerMoved(20, 20);
  form.ButtonPressed(TMouseButton::mbLeft, 20, 20);
  delete panels[0];
  log.clear();
  form.ButtonReleased(TMouseButton::mbLeft, 20, 20);
  form.PointerMoved(21, 20);
  form.PointerLeft();
  EXPECT_TRUE(log.empty());
}

TEST_F(RoutingTest, HiddenControlsTakeNoInput) {
  panels[1]->SetVisible(false);
  form.PointerMoved(55, 20);
  form.ButtonPressed(TMouseButton::mbLeft, 55, 20);
  form.ButtonReleased(TMouseButton::mbLeft, 55, 20);
  EXPECT_TRUE(log.empty());
}

// Keys go to the form itself, with the buttons held among the shift state; releases never repeat.
class KeyRoutingTest : public ::testing::Test, public TObject {
 protected:
  void SetUp() override {
    form.OnKeyDown = Method<&KeyRoutingTest::Down>(this);
    form.OnKeyUp = Method<&KeyRoutingTest::Up>(this);
  }
  void Down(TObject* sender, TKey key, TShiftState shift, bool repeat) {
    heard.push_back({sender, key, shift, repeat, true});
  }
  void Up(TObject* sender, TKey key, TShiftState shift, bool repeat) {
    heard.push_back({sender, key, shift, repeat, false});
  }

  struct Heard {
    TObject* sender;
    TKey key;
    TShiftState shift;
    bool repeat, down;
    bool operator==(const Heard&) const = default;
  };
  TForm form{nullptr, TFormDefinition{}};
  std::vector<Heard> heard;
};

TEST_F(KeyRoutingTest, KeysReachTheFormWithTheirShiftStateAndRepeats) {
  form.KeyPressed(TKey::vkTab, ssShift, false);
  form.KeyPressed(TKey::vkTab, ssShift, true);
  form.KeyReleased(TKey::vkTab, 0);
  form.ButtonPressed(TMouseButton::mbRight, 5, 5);
  form.KeyPressed(TKey::vk7, ssCtrl, false);
  const std::vector<Heard> expected = {{&form, TKey::vkTab, ssShift, false, true},
                                       {&form, TKey::vkTab, ssShift, true, true},
                                       {&form, TKey::vkTab, 0, false, false},
                                       {&form, TKey::vk7, ssCtrl | ssRight, false, true}};
  EXPECT_EQ(heard, expected);
}

// Three panels in a row that keep a look as the board's tiles do: movement lights one, a press
// reddens its text, a leave puts it back. Each look is one letter: N plain, H lit, R lit with
// red text, r plain with red text (a panel left red).
class TileRow : public TObject {
 public:
  TileRow() {
    for (int i = 0; i < 3; ++i) {
      TPanel* panel = PanelInRow(form, i);
      panel->OnMouseMove = Method<&TileRow::Moved>(this);
      panel->OnMouseDown = Method<&TileRow::Down>(this);
      panel->OnMouseLeave = Method<&TileRow::Left>(this);
    }
  }
  std::string Looks() const {
    std::string looks;
    for (const Look& look : looks_) looks += look.lit ? (look.red ? 'R' : 'H') : (look.red ? 'r' : 'N');
    return looks;
  }

  TForm form{nullptr, TFormDefinition{}};

 private:
  struct Look {
    bool lit = false, red = false;
  };
  Look& Of(TObject* sender) { return looks_[static_cast<TControl*>(sender)->Tag]; }
  void Moved(TObject* sender, TShiftState, int, int) { Of(sender) = {true, false}; }
  void Down(TObject* sender, TMouseButton, TShiftState, int, int) { Of(sender).red = true; }
  void Left(TObject* sender) { Of(sender) = {}; }

  Look looks_[3];
};

struct Step {
  enum Kind { Move, Down, Up, Out } kind;
  int x = 0, y = 0;
  TMouseButton button = TMouseButton::mbLeft;
};
constexpr int OnPanel(int i) { return 25 + 40 * i; }
constexpr int Row = 25, Gap = 45;
Step MoveTo(int x, int y = Row) { return {Step::Move, x, y}; }
Step Press(TMouseButton button, int x, int y = Row) { return {Step::Down, x, y, button}; }
Step Release(TMouseButton button, int x, int y = Row) { return {Step::Up, x, y, button}; }
Step OutOfTheWindow() { return {Step::Out}; }

void Apply(TForm& form, const Step& step) {
  switch (step.kind) {
    case Step::Move: form.PointerMoved(step.x, step.y); break;
    case Step::Down: form.ButtonPressed(step.button, step.x, step.y); break;
    case Step::Up: form.ButtonReleased(step.button, step.x, step.y); break;
    case Step::Out: form.PointerLeft(); break;
  }
}

// Once every button is up, only the panel under the pointer may be lit or red, whichever
// buttons came and went while the left one held a panel.
TEST(CaptureTest, OnceTheButtonsAreUpOnlyThePanelUnderThePointerIsLitOrRed) {
  using enum TMouseButton;
  const int p0 = OnPanel(0), p1 = OnPanel(1), p2 = OnPanel(2);
  struct Case {
    const char* name;
    std::vector<Step> steps;
    const char* looks;
  };
  const Case cases[] = {
      {"right pressed and released away from the held panel",
       {MoveTo(p0), Press(mbLeft, p0), MoveTo(p2), Press(mbRight, p2), Release(mbRight, p2),
        Release(mbLeft, p2)},
       "NNN"},
      {"middle pressed and released away from the held panel",
       {MoveTo(p0), Press(mbLeft, p0), MoveTo(p2), Press(mbMiddle, p2), Release(mbMiddle, p2),
        Release(mbLeft, p2)},
       "NNN"},
      {"left released before right",
       {MoveTo(p0), Press(mbLeft, p0), MoveTo(p2), Press(mbRight, p2), Release(mbLeft, p2),
        Release(mbRight, p2)},
       "NNN"},
      {"back over the held panel before the release",
       {MoveTo(p0), Press(mbLeft, p0), MoveTo(p2), Press(mbRight, p2), MoveTo(p0 + 1),
        Release(mbRight, p0 + 1), Release(mbLeft, p0 + 1)},
       "HNN"},
      {"dragged out of the window",
       {MoveTo(p1), Press(mbLeft, p1), OutOfTheWindow(), Press(mbRight, -5, -5), Release(mbRight, -5, -5),
        Release(mbLeft, -5, -5)},
       "NNN"},
      {"released over a gap",
       {MoveTo(p0), Press(mbLeft, p0), MoveTo(Gap), Press(mbMiddle, Gap), Release(mbMiddle, Gap),
        Release(mbLeft, Gap)},
       "NNN"},
      {"pressed with no movement first", {Press(mbRight, p0), Release(mbRight, p0), MoveTo(p2)}, "NNH"},
      {"right held across", {MoveTo(p0), Press(mbRight, p0), MoveTo(p2), Release(mbRight, p2)}, "NNH"},
      {"a click", {MoveTo(p1), Press(mbLeft, p1), Release(mbLeft, p1)}, "NRN"},
  };
  for (const Case& c : cases) {
    TileRow row;
    for (const Step& step : c.steps) Apply(row.form, step);
    EXPECT_EQ(row.Looks(), c.looks) << c.name;
  }
}

}  // namespace
