// Forms and the application object: a form is a window holding controls; the application
// creates forms, runs the message loop and reports exceptions.
#pragma once

#include <new>
#include <variant>
#include <vector>

#include "../backend.h"
#include "Controls.h"
#include "FormDefinition.h"
#include "Scaling.h"

namespace vcl {

// A method of a form that its stored definition may name as the handler of one of its events.
struct TPublishedMethod {
  String Name;
  std::variant<TNotifyEvent, TCloseEvent> Method;
};
using TPublishedMethods = std::vector<TPublishedMethod>;

class TForm : public TWinControl, private backend::WindowOwner {
 public:
  // Applies the form stored among the executable's resources under that name, with its event
  // handlers found among the form's published methods. Throws Exception when the resource is
  // missing or malformed, or names a method the form does not publish.
  TForm(TComponent* owner, const String& resourceName, const TPublishedMethods& methods);
  TForm(TComponent* owner, const TFormDefinition& definition, const TPublishedMethods& methods = {});
  ~TForm() override;

  // Width and Height are the outer size, frame included. The client area is kept at least
  // SetMinClientSize big, whatever frame the desktop draws.
  void SetMinClientSize(int width, int height);
  TBorderStyle BorderStyle() const { return definition_.BorderStyle; }
  TBorderIcons BorderIcons() const { return definition_.BorderIcons; }
  TPosition Position() const { return definition_.Position; }

  backend::WindowHandle Handle() const { return handle_; }
  void Invalidate() const override;

  // Opens the window: creates it, runs OnShow, then makes it visible (full screen, if asked for
  // already).
  void Show();
  // Full screen: what the form holds (its minimum client area) as large as the screen allows,
  // keeping its shape, centred on the form's colour; and back in the window as it was. The
  // answer is the window system's: FullScreen says what was last asked for and not refused,
  // until the window system says otherwise.
  bool FullScreen() const { return fullScreenWanted_; }
  void SetFullScreen(bool fullScreen);
  // Asks OnClose; unless it answers caNone the window goes, and with the main form the program.
  void Close();

  TNotifyEvent OnShow;
  TCloseEvent OnClose;
  // Asked when the user closes the window (its close button, Alt+F4), not when the session ends.
  TCloseQueryEvent OnCloseQuery;
  // A button pressed on the form itself, between its controls, goes to its OnMouseDown.
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnTimer;

  // The form's one-shot timer: OnTimer once, ms from now; setting it again starts it afresh.
  void SetTimer(unsigned ms);
  void KillTimer();

  // The control with the keyboard focus, which a screen reader follows; null until one has it.
  // Giving it to another control calls that control's OnEnter.
  TControl* ActiveControl() const { return activeControl_; }
  void SetActiveControl(TControl* control);
  // What a screen reader is told: the window and its visible controls that have a role, in order.
  backend::AccessibleTree AccessibleTree() const;
  // What the window tells a reader now, beside its name; empty for nothing.
  const String& AccessibleDescription() const { return accessibleDescription_; }
  void SetAccessibleDescription(const String& description);

  void Paint(backend::Canvas& canvas) const override;

  // Raw window input in screen pixels, as a backend reports it; public so tests can drive a
  // form without one.
  void PointerMoved(int x, int y) override;
  void ButtonPressed(TMouseButton button, int x, int y);
  void ButtonReleased(TMouseButton button, int x, int y);
  void PointerLeft() override;
  void KeyPressed(TKey key, TShiftState shift, bool repeat);
  void KeyReleased(TKey key, TShiftState shift);
  void TimerFired() override;
  void CloseRequested() override;
  void SessionEnding() override;
  void DpiChanged(int dpi) override;
  void FullScreenChanged(bool fullScreen, int width, int height) override;
  // A screen reader's requests count as input: an action focuses its control and clicks it; a
  // focus request focuses it.
  void AccessibleActionRequested(int node) override;
  void AccessibleFocusRequested(int node) override;

 private:
  void ButtonPressed(backend::MouseButton button, int x, int y) override;
  void ButtonReleased(backend::MouseButton button, int x, int y) override;
  void KeyPressed(backend::Key key, unsigned modifiers, bool repeat) override;
  void KeyReleased(backend::Key key, unsigned modifiers) override;
  void ControlRemoved(TControl* control) override;
  void ChildAccessibleChanged() override { accessibleChanged_ = true; }
  // Gives the backend the accessible tree if it has changed since it was last given; called as
  // each piece of input has been handled, however many changes it made.
  void TellAccessibleChanges();
  std::vector<TControl*> AccessibleControls() const;
  TControl* AccessibleControl(int node) const;
  void Hover(TControl* control);
  // The control a button event goes to: the held one, else the one under the pointer.
  TControl* ButtonTarget(int x, int y);
  void OweLeaveIfAway(const TControl* target);
  // The left button is up: the held control lets go, with a leave if the pointer is off it.
  void EndCapture(int x, int y);
  // What the input handlers take: designed positions.
  void DesignedPointerMoved(int x, int y);
  void DesignedButtonPressed(TMouseButton button, int x, int y);
  void DesignedButtonReleased(TMouseButton button, int x, int y);
  TShiftState Shift() const { return buttonsDown_; }
  static TShiftState ButtonFlag(TMouseButton button);

  TFormDefinition definition_;
  // The designed content's size, which full screen fits to the screen.
  int ContentWidth() const { return minClientWidth_ > 0 ? minClientWidth_ : Width(); }
  int ContentHeight() const { return minClientHeight_ > 0 ? minClientHeight_ : Height(); }
  void PlaceContent();
  void PrepareFonts() const;

  TScale scale_;          // bounds and font heights are the designed ones; the window and its pixels scaled
  TPlacement placement_;  // where they are painted and hit: the window's scale, or fitted full screen
  bool fullScreenWanted_ = false;
  bool fullScreen_ = false;  // as the window system last said
  int fullScreenWidth_ = 0, fullScreenHeight_ = 0;
  int minClientWidth_ = 0, minClientHeight_ = 0;
  backend::WindowHandle handle_ = nullptr;
  TControl* hovered_ = nullptr;    // the control the pointer is over
  TControl* captured_ = nullptr;   // the control the left button went down on, until it comes up
  bool captureOwesLeave_ = false;  // it heard a button while the pointer was off it
  TShiftState buttonsDown_ = 0;
  TControl* activeControl_ = nullptr;
  String accessibleDescription_;
  bool accessibleChanged_ = true;  // the tree has not been given since it last changed
};

// The application owns the forms. Their lifetimes end inside its own, in an order it decides:
// Run destroys every form and then lets the operating system go, whether the message loop ends
// or throws; the destructor does the same for whatever is left, before the application itself
// is torn down, and clears Application.
class TApplication : public TComponent {
 public:
  TApplication() : TComponent(nullptr) {}
  ~TApplication() override;

  void Initialize();
  bool MainFormOnTaskBar = false;
  String Title;
  TForm* MainForm() const { return mainForm_; }

  // Creates a form owned by the application. The reference is set before the form's constructor
  // runs, so the constructor may already use it. The first form created is the main form.
  template <class Form>
  void CreateForm(Form*& reference) {
    void* storage = ::operator new(sizeof(Form));
    reference = static_cast<Form*>(storage);
    try {
      new (storage) Form(this);
    } catch (...) {
      reference = nullptr;
      ::operator delete(storage);
      throw;
    }
    if (!mainForm_) mainForm_ = reference;
  }

  // Shows the main form and runs the message loop until it closes; then destroys the forms.
  void Run();
  void Terminate();
  // Told by a form as it is destroyed, so the application never refers to a form that is gone.
  void FormDestroyed(const TForm* form);
  void ShowException(const Exception* error) const;

 private:
  void Finish();

  TForm* mainForm_ = nullptr;
  bool started_ = false;  // Initialize has started the backend
};

extern TApplication* Application;

// Reads the form stored under that name now, for a form to be created from it later: where a
// platform can give the reading a moment of its own ahead of the program's start (a page, in a
// task before main()). A stored form that cannot be read is left for its form's creation to read
// again and report.
void ReadStoredFormAhead(const String& resourceName);

}  // namespace vcl
