// Practice on the main window: started from the command line or by F2 and left by F2, its
// question asked again by R or a right click; what it says and shows goes through the board.
#include "app/Unit1.h"
#include "speech/Greeting.h"
#include "speech/Playback.h"
#include "speech/RecordingLength.h"

void TForm1::PracticeBoard::Say(const std::string& recording) {
  PlayRecordingFromMemory(Utf8ToString(recording));
}

unsigned TForm1::PracticeBoard::LengthMs(const std::string& recording) const {
  return RecordingLengthMs(recording);
}

// The mark's frame is drawn in the caption's colour: navy on a lit tile (red while a click's press
// shows), white on a navy one.
void TForm1::PracticeBoard::Mark(int tile, bool marked) { form_.Tiles[tile]->SetFrameWidth(marked ? 2 : 0); }

void TForm1::PracticeBoard::Light(int tile) { form_.LightTile(tile); }

// In the words a reader says beside the tiles' names.
static String TextOf(const PracticeNews& news, const TForm1& form) {
  const String tile = news.tile >= 0 ? form.Tiles[news.tile]->AccessibleName() : String();
  switch (news.kind) {
    case PracticeNews::Asked: return u"Find " + tile;
    case PracticeNews::Right: return u"Right: " + tile;
    case PracticeNews::Wrong: return tile + u" is not it";
    case PracticeNews::Shown: return u"It is " + tile;
    case PracticeNews::Summary:
      if (news.right == news.of) return u"All " + IntToStr(news.of) + u" right";
      return IntToStr(news.right) + u" of " + IntToStr(news.of) + u" right the first time";
  }
  return String();
}

void TForm1::PracticeBoard::Tell(const PracticeNews& news) {
  form_.SetAccessibleDescription(TextOf(news, form_));
}

void TForm1::StartPractice(PracticeRange range) {
  practiceRange_ = range;
  if (!Tiles[0]) {
    practiceWanted_ = true;  // the window's show begins it, after the greeting
    return;
  }
  BeginPractice(0);
}

// The numbers are asked for by their captions: the board is captioned from the start.
void TForm1::BeginPractice(unsigned afterMs) {
  LabelOnce();
  practice_.emplace(practiceBoard_, practiceTimer_, practiceRange_, PracticeSeed());
  practice_->Start(afterMs);
}

void TForm1::PracticeShown(int hour) {
  if (!practiceWanted_) return;
  practiceWanted_ = false;
  const char* greeting = GreetingForHour(hour);
  BeginPractice(greeting ? RecordingLengthMs(greeting) + Practice::PauseMs : 0);
}

void TForm1::StopPractice() {
  practiceWanted_ = false;
  if (!practice_) return;
  practice_->Stop();
  practice_.reset();
  SetAccessibleDescription(String());
}

bool TForm1::PracticeKeyDown(TKey Key, TShiftState Shift, bool Repeat) {
  if (Key != TKey::vkF2 && Key != TKey::vkR) return false;
  if (Repeat || (Shift & (ssCtrl | ssAlt)) || !Tiles[0]) return true;
  if (Key == TKey::vkF2) {
    if (Practising()) {
      StopPractice();
    } else {
      StartPractice(practiceRange_);
    }
  } else if (Practising()) {
    practice_->Again();
  }
  return true;
}

void TForm1::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
  if (Button == TMouseButton::mbRight && practice_) practice_->Again();
}
