// Forms: applying the definition, opening and closing the window, painting, and routing the
// window's raw mouse input to the controls on it and its keys to the form itself.
#include "Forms.h"

#include <algorithm>
#include <map>
#include <utility>

#include "StoredForm.h"

namespace vcl {

// A backend's failure reaches the program as the form layer's one error type.
template <class Call>
static auto Checked(Call&& call) {
  try {
    return call();
  } catch (const backend::Failure& failure) {
    throw Exception(Utf8ToString(failure.what()));
  }
}

// The stored form under a resource name, read; a missing one is as much a fault as a bad one.
static TFormDefinition ReadStoredForm(const String& resourceName) {
  const backend::Bytes stored = backend::FormResource(resourceName);
  if (!stored.data) throw Exception(u"Resource " + resourceName + u" not found");
  return ReadFormDefinition(stored.data, stored.size);
}

// Stored forms read ahead, each until a form is created from it.
static std::map<String, TFormDefinition>& FormsReadAhead() {
  static std::map<String, TFormDefinition> read;
  return read;
}

void ReadStoredFormAhead(const String& resourceName) {
  try {
    FormsReadAhead().insert_or_assign(resourceName, ReadStoredForm(resourceName));
  } catch (...) {
    // Whatever went wrong, the form's creation reads it again and tells the fault there, in
    // the program's start, where it is shown.
    FormsReadAhead().erase(resourceName);
  }
}

static TFormDefinition StoredFormNamed(const String& resourceName) {
  auto& readAhead = FormsReadAhead();
  const auto found = readAhead.find(resourceName);
  if (found == readAhead.end()) return ReadStoredForm(resourceName);
  TFormDefinition definition = std::move(found->second);
  readAhead.erase(found);
  return definition;
}

// The published method the definition names for an event, of the event's own kind.
template <class Event>
static Event HandlerNamed(const String& name, const TPublishedMethods& methods, const char16_t* event) {
  if (name.empty()) return {};
  for (const TPublishedMethod& method : methods) {
    if (method.Name != name) continue;
    if (const Event* handler = std::get_if<Event>(&method.Method)) return *handler;
    throw Exception(u"Method " + name + u" does not fit event " + event);
  }
  throw Exception(u"Method " + name + u" not found for event " + event);
}

TForm::TForm(TComponent* owner, const String& resourceName, const TPublishedMethods& methods)
    : TForm(owner, StoredFormNamed(resourceName), methods) {}

TForm::TForm(TComponent* owner, const TFormDefinition& definition, const TPublishedMethods& methods)
    : TWinControl(owner),
      definition_(definition),
      scale_(backend::ScreenDpi(), definition.PixelsPerInch),
      placement_(scale_) {
  OnShow = HandlerNamed<TNotifyEvent>(definition.OnShow, methods, u"OnShow");
  OnClose = HandlerNamed<TCloseEvent>(definition.OnClose, methods, u"OnClose");
  SetLeft(definition.Left);
  SetTop(definition.Top);
  // Until an outer size is set, the designed client size stands for it.
  SetWidth(definition.ClientWidth);
  SetHeight(definition.ClientHeight);
  SetCaption(definition.Caption);
  SetColor(definition.Color);
  Font().SetCharset(definition.Font.Charset);
  Font().SetColor(definition.Font.Color);
  Font().SetHeight(definition.Font.Height);
  Font().SetName(definition.Font.Name);
  Font().SetStyle(definition.Font.Style);
  SetVisible(definition.Visible);
}

TForm::~TForm() {
  if (Application) Application->FormDestroyed(this);
  DestroyComponents();
  if (handle_) backend::DestroyWindow(handle_);
}

void TForm::SetMinClientSize(int width, int height) {
  minClientWidth_ = width;
  minClientHeight_ = height;
}

void TForm::Invalidate() const {
  if (handle_) backend::Invalidate(handle_);
}

// The fonts the controls' text will be drawn in on the screen, each once: fonts that differ only
// in colour are one font to open.
static std::vector<backend::Font> FontsToDraw(const std::vector<TControl*>& controls, const TScale& scale) {
  std::vector<backend::Font> fonts;
  for (const TControl* control : controls) {
    if (!control->Visible()) continue;
    const backend::Font font = scale.Of(ToBackendFont(control->Font()));
    const auto same = [&](const backend::Font& known) {
      return known.name == font.name && known.height == font.height && known.bold == font.bold;
    };
    if (std::none_of(fonts.begin(), fonts.end(), same)) fonts.push_back(font);
  }
  return fonts;
}

void TForm::Show() {
  if (!handle_) {
    backend::WindowLook look;
    look.onTaskBar = Application && Application->MainFormOnTaskBar;
    look.caption = Caption();
    look.outerWidth = scale_.Of(Width());
    look.outerHeight = scale_.Of(Height());
    look.minClientWidth = scale_.Of(minClientWidth_);
    look.minClientHeight = scale_.Of(minClientHeight_);
    look.centred = definition_.Position != TPosition::poDesigned;
    look.resizable = definition_.BorderStyle == TBorderStyle::bsSizeable;
    look.minimizeButton = (definition_.BorderIcons & biMinimize) != 0;
    look.maximizeButton = look.resizable && (definition_.BorderIcons & biMaximize) != 0;
    handle_ = Checked([&] { return backend::CreateMainWindow(look, *this); });
  }
  OnShow(this);
  backend::ShowWindow(handle_);
  TellAccessibleChanges();
  // Said once the first picture is up (any captions it has are drawn by then), so that a backend
  // opening fonts ahead takes nothing from the first paint.
  PrepareFonts();
  // From the window it opened as, so that leaving full screen comes back to that window.
  if (fullScreenWanted_ && !backend::SetFullScreen(handle_, true)) fullScreenWanted_ = false;
}

void TForm::PrepareFonts() const {
  backend::PrepareFonts(handle_, FontsToDraw(Controls(), placement_.Scale()));
}

void TForm::SetFullScreen(bool fullScreen) {
  if (!handle_) {
    fullScreenWanted_ = fullScreen;  // Show asks for it
    return;
  }
  if (fullScreen == fullScreenWanted_) return;
  if (backend::SetFullScreen(handle_, fullScreen)) fullScreenWanted_ = fullScreen;
}

void TForm::FullScreenChanged(bool fullScreen, int width, int height) {
  fullScreen_ = fullScreenWanted_ = fullScreen;
  fullScreenWidth_ = width;
  fullScreenHeight_ = height;
  PlaceContent();
  // The captions are drawn at a new size: the fonts for it are opened while the picture is shown.
  PrepareFonts();
  TellAccessibleChanges();
}

void TForm::PlaceContent() {
  placement_ = fullScreen_
                   ? TPlacement::Fitting(ContentWidth(), ContentHeight(), fullScreenWidth_, fullScreenHeight_)
                   : TPlacement(scale_);
  accessibleChanged_ = true;  // every node's bounds are placed anew
  Invalidate();
}

void TForm::Close() {
  TCloseAction action = TCloseAction::caHide;
  OnClose(this, action);
  if (action == TCloseAction::caNone) return;
  if (Application && Application->MainForm() == this) Application->Terminate();
}

void TForm::Paint(backend::Canvas& screen) const {
  TScaledCanvas canvas(screen, placement_);
  // Full screen, the form's colour surrounds its content to the screen's edges.
  if (fullScreen_) {
    screen.FillRect(0, 0, fullScreenWidth_, fullScreenHeight_, ColorToRGB(Color()));
  } else {
    canvas.FillRect(0, 0, Width(), Height(), ColorToRGB(Color()));
  }
  for (const TControl* control : Controls()) {
    if (control->Visible()) control->Paint(canvas);
  }
}

// Full screen, the fit already follows the screen's pixels; the window's scale is for coming back.
void TForm::DpiChanged(int dpi) {
  scale_ = TScale(dpi, definition_.PixelsPerInch);
  if (!fullScreen_) PlaceContent();
  TellAccessibleChanges();
}

void TForm::TimerFired() {
  OnTimer(this);
  TellAccessibleChanges();
}

void TForm::CloseRequested() {
  bool canClose = true;
  OnCloseQuery(this, canClose);
  if (canClose) Close();
  TellAccessibleChanges();
}

// The session's end is not the user's to refuse: the window closes as it would on a close.
void TForm::SessionEnding() {
  Close();
  TellAccessibleChanges();
}

void TForm::SetActiveControl(TControl* control) {
  if (control == activeControl_) return;
  activeControl_ = control;
  accessibleChanged_ = true;
  if (control) control->OnEnter(control);
}

std::vector<TControl*> TForm::AccessibleControls() const {
  std::vector<TControl*> shown;
  for (TControl* control : Controls()) {
    if (control->Visible() && control->AccessibleRole() != TAccessibleRole::arNone) shown.push_back(control);
  }
  return shown;
}

TControl* TForm::AccessibleControl(int node) const {
  const std::vector<TControl*> shown = AccessibleControls();
  if (node < 0 || node >= static_cast<int>(shown.size())) return nullptr;
  return shown[node];
}

void TForm::SetAccessibleDescription(const String& description) {
  if (description == accessibleDescription_) return;
  accessibleDescription_ = description;
  accessibleChanged_ = true;
}

backend::AccessibleTree TForm::AccessibleTree() const {
  backend::AccessibleTree tree;
  tree.name = Caption();
  tree.description = accessibleDescription_;
  for (const TControl* control : AccessibleControls()) {
    backend::AccessibleNode node;
    node.role = control->AccessibleRole() == TAccessibleRole::arLink ? backend::AccessibleRole::Link
                                                                     : backend::AccessibleRole::PushButton;
    node.name = control->AccessibleName();
    // Each edge placed on its own, as painting does, so the node covers exactly its pixels.
    node.left = placement_.X(control->Left());
    node.top = placement_.Y(control->Top());
    node.width = placement_.X(control->Left() + control->Width()) - node.left;
    node.height = placement_.Y(control->Top() + control->Height()) - node.top;
    if (control == activeControl_) tree.focused = static_cast<int>(tree.nodes.size());
    tree.nodes.push_back(std::move(node));
  }
  return tree;
}

void TForm::TellAccessibleChanges() {
  if (!handle_ || !accessibleChanged_) return;
  accessibleChanged_ = false;
  backend::UpdateAccessibleTree(handle_, AccessibleTree());
}

void TForm::AccessibleActionRequested(int node) {
  if (TControl* control = AccessibleControl(node)) {
    SetActiveControl(control);
    control->OnClick(control);  // the handler may free the control
  }
  TellAccessibleChanges();
}

void TForm::AccessibleFocusRequested(int node) {
  if (TControl* control = AccessibleControl(node)) SetActiveControl(control);
  TellAccessibleChanges();
}

TShiftState TForm::ButtonFlag(TMouseButton button) {
  switch (button) {
    case TMouseButton::mbLeft: return ssLeft;
    case TMouseButton::mbRight: return ssRight;
    case TMouseButton::mbMiddle: return ssMiddle;
  }
  return 0;
}

void TForm::Hover(TControl* control) {
  if (control == hovered_) return;
  TControl* left = hovered_;
  hovered_ = control;
  // The held control has had its leave, or is under the pointer again: it is owed nothing.
  if (left == captured_ || control == captured_) captureOwesLeave_ = false;
  if (left) left->OnMouseLeave(left);
  const TCursor cursor = hovered_ ? hovered_->Cursor() : TCursor::crDefault;
  if (handle_)
    backend::SetCursor(handle_,
                       cursor == TCursor::crHandPoint ? backend::Cursor::Hand : backend::Cursor::Arrow);
}

TControl* TForm::ButtonTarget(int x, int y) {
  if (!captured_) {
    Hover(ControlAt(x, y));  // a button lands where the pointer is, moved there or not
    return hovered_;
  }
  return captured_;
}

// What the held control hears from the other buttons while the pointer is off it (a press may
// show on it) is undone by a leave when the capture ends.
void TForm::OweLeaveIfAway(const TControl* target) {
  if (target && target == captured_ && target != hovered_) captureOwesLeave_ = true;
}

void TForm::EndCapture(int x, int y) {
  TControl* held = captured_;
  captured_ = nullptr;
  TControl* under = ControlAt(x, y);
  if (held && held != under && held != hovered_ && captureOwesLeave_) held->OnMouseLeave(held);
  captureOwesLeave_ = false;
  Hover(under);
}

void TForm::PointerMoved(int x, int y) {
  DesignedPointerMoved(placement_.BackX(x), placement_.BackY(y));
  TellAccessibleChanges();
}
void TForm::ButtonPressed(TMouseButton button, int x, int y) {
  DesignedButtonPressed(button, placement_.BackX(x), placement_.BackY(y));
  TellAccessibleChanges();
}
void TForm::ButtonReleased(TMouseButton button, int x, int y) {
  DesignedButtonReleased(button, placement_.BackX(x), placement_.BackY(y));
  TellAccessibleChanges();
}

void TForm::DesignedPointerMoved(int x, int y) {
  TControl* under = ControlAt(x, y);
  // While the left button holds a control, no other control takes the pointer.
  if (captured_ && under != captured_) under = nullptr;
  Hover(under);
  if (hovered_) hovered_->OnMouseMove(hovered_, Shift(), x - hovered_->Left(), y - hovered_->Top());
}

void TForm::DesignedButtonPressed(TMouseButton button, int x, int y) {
  buttonsDown_ |= ButtonFlag(button);
  TControl* target = ButtonTarget(x, y);
  if (!target) {
    OnMouseDown(this, button, Shift(), x, y);  // on the form itself, between its controls
    return;
  }
  if (button == TMouseButton::mbLeft) captured_ = target;
  OweLeaveIfAway(target);
  target->OnMouseDown(target, button, Shift(), x - target->Left(), y - target->Top());
}

void TForm::DesignedButtonReleased(TMouseButton button, int x, int y) {
  buttonsDown_ &= ~ButtonFlag(button);
  TControl* target = ButtonTarget(x, y);
  if (button != TMouseButton::mbLeft) OweLeaveIfAway(target);
  if (target) target->OnMouseUp(target, button, Shift(), x - target->Left(), y - target->Top());
  if (button != TMouseButton::mbLeft) return;
  // A click is a left press and release on the same control; the handler may free the control.
  const bool click = target && captured_ == target && target->Contains(x, y);
  EndCapture(x, y);
  if (click) target->OnClick(target);
}

void TForm::PointerLeft() {
  Hover(nullptr);
  TellAccessibleChanges();
}

static TMouseButton FromBackend(backend::MouseButton button) {
  switch (button) {
    case backend::MouseButton::Left: return TMouseButton::mbLeft;
    case backend::MouseButton::Right: return TMouseButton::mbRight;
    case backend::MouseButton::Middle: return TMouseButton::mbMiddle;
  }
  return TMouseButton::mbLeft;
}

void TForm::ButtonPressed(backend::MouseButton button, int x, int y) {
  ButtonPressed(FromBackend(button), x, y);
}
void TForm::ButtonReleased(backend::MouseButton button, int x, int y) {
  ButtonReleased(FromBackend(button), x, y);
}

void TForm::KeyPressed(TKey key, TShiftState shift, bool repeat) {
  OnKeyDown(this, key, shift | Shift(), repeat);
  TellAccessibleChanges();
}

void TForm::KeyReleased(TKey key, TShiftState shift) {
  OnKeyUp(this, key, shift | Shift(), false);
  TellAccessibleChanges();
}

// The two lists of keys are in the same order.
static_assert(static_cast<int>(backend::Key::Digit9) == static_cast<int>(TKey::vk9));
static_assert(static_cast<int>(backend::Key::Escape) == static_cast<int>(TKey::vkEscape));
static_assert(static_cast<int>(backend::Key::R) == static_cast<int>(TKey::vkR));
static TKey FromBackend(backend::Key key) { return static_cast<TKey>(static_cast<int>(key)); }

static TShiftState FromBackend(unsigned modifiers) {
  TShiftState shift = 0;
  if (modifiers & backend::ShiftHeld) shift |= ssShift;
  if (modifiers & backend::ControlHeld) shift |= ssCtrl;
  if (modifiers & backend::AltHeld) shift |= ssAlt;
  return shift;
}

void TForm::KeyPressed(backend::Key key, unsigned modifiers, bool repeat) {
  KeyPressed(FromBackend(key), FromBackend(modifiers), repeat);
}
void TForm::KeyReleased(backend::Key key, unsigned modifiers) {
  KeyReleased(FromBackend(key), FromBackend(modifiers));
}

void TForm::SetTimer(unsigned ms) {
  if (handle_) backend::SetTimer(handle_, ms);
}

void TForm::KillTimer() {
  if (handle_) backend::KillTimer(handle_);
}

void TForm::ControlRemoved(TControl* control) {
  if (activeControl_ == control) activeControl_ = nullptr;
  if (hovered_ == control) hovered_ = nullptr;
  if (captured_ == control) {
    captured_ = nullptr;
    captureOwesLeave_ = false;
  }
}

static TApplication theApplication;
TApplication* Application = &theApplication;

TApplication::~TApplication() {
  Finish();
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  Checked(backend::StartUp);
  started_ = true;
}

void TApplication::Run() {
  try {
    if (mainForm_ && mainForm_->Visible()) {
      mainForm_->Show();
      if (!Checked(backend::RunMessageLoop)) return;  // the platform runs the events on: the forms stay
    }
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
}

// The forms go first, while the application and the backend they use are still whole.
void TApplication::Finish() {
  DestroyComponents();
  mainForm_ = nullptr;
  if (started_) backend::ShutDown();
  started_ = false;
}

void TApplication::Terminate() { backend::QuitMessageLoop(); }

void TApplication::FormDestroyed(const TForm* form) {
  if (mainForm_ == form) mainForm_ = nullptr;
}

void TApplication::ShowException(const Exception* error) const {
  String message = error ? error->Message() : String();
  // Like the standard box, end the sentence if the message does not.
  if (!message.empty() && message.back() > u'.') message += u'.';
  backend::ShowErrorBox(Title, message);
}

}  // namespace vcl
