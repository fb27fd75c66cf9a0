// Components and controls: ownership, parents, bounds, colour, caption, font and mouse events.
#pragma once

#include <vector>

#include "Events.h"
#include "Graphics.h"

namespace backend {
class Canvas;
}

namespace vcl {

// Owns the components created with it as owner and destroys them with itself.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  int Tag = 0;

 protected:
  // Destroys every owned component now, while the owner is still whole.
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::vector<TComponent*> components_;
};

class TWinControl;

// What a screen reader takes a control for; one with no role is not shown to a reader.
enum class TAccessibleRole { arNone, arButton, arLink };

// A visible rectangle on a window. It paints itself and answers the mouse through its events.
class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);
  bool Contains(int x, int y) const;

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool parentColor);

  const String& Caption() const { return caption_; }
  void SetCaption(const String& caption);

  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor) { cursor_ = cursor; }

  // Changing the font makes it the control's own; until then it follows the parent's.
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  bool ParentFont() const { return parentFont_; }

  // What a screen reader calls the control, which need not be its caption, and takes it for.
  const String& AccessibleName() const { return accessibleName_; }
  void SetAccessibleName(const String& name);
  TAccessibleRole AccessibleRole() const { return accessibleRole_; }
  void SetAccessibleRole(TAccessibleRole role);

  TNotifyEvent OnClick;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseLeave;
  // The control has taken the keyboard focus (TForm::SetActiveControl).
  TNotifyEvent OnEnter;

  virtual void Paint(backend::Canvas& canvas) const = 0;

 protected:
  // Asks the window to repaint; called after every visible change.
  void Changed() const;
  // Tells the window that what a screen reader is told of this control has changed.
  void AccessibleChanged() const;

 private:
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  TColor color_ = clBtnFace;
  bool parentColor_ = true;
  String caption_;
  TCursor cursor_ = TCursor::crDefault;
  TFont font_;
  bool parentFont_ = true;
  String accessibleName_;
  TAccessibleRole accessibleRole_ = TAccessibleRole::arNone;
};

// A control that holds other controls; the form is one.
class TWinControl : public TControl {
 public:
  using TControl::TControl;
  const std::vector<TControl*>& Controls() const { return controls_; }
  // The topmost visible child under the point, or null.
  TControl* ControlAt(int x, int y) const;
  virtual void Invalidate() const {}

 protected:
  // Told when a child leaves, so that nothing keeps pointing at it.
  virtual void ControlRemoved(TControl*) {}
  // Told when a child's place, visibility or accessible name or role changes, or one comes or goes.
  virtual void ChildAccessibleChanged() {}

 private:
  friend class TControl;
  std::vector<TControl*> controls_;
};

enum class TBevelCut { bvNone, bvLowered, bvRaised };

// A panel: a filled rectangle with a bevel and a centred caption.
class TPanel : public TControl {
 public:
  explicit TPanel(TComponent* owner);

  bool ParentBackground() const { return parentBackground_; }
  void SetParentBackground(bool value) { parentBackground_ = value; }
  bool DoubleBuffered() const { return doubleBuffered_; }
  void SetDoubleBuffered(bool value) { doubleBuffered_ = value; }
  TBevelCut BevelOuter() const { return bevelOuter_; }
  int BevelWidth() const { return 1; }
  // A frame just inside the bevel, in the caption's colour, this many pixels wide; 0, the
  // default, for none.
  int FrameWidth() const { return frameWidth_; }
  void SetFrameWidth(int width);

  void Paint(backend::Canvas& canvas) const override;

 private:
  bool parentBackground_ = true;
  bool doubleBuffered_ = false;
  TBevelCut bevelOuter_ = TBevelCut::bvRaised;
  int frameWidth_ = 0;
};

}  // namespace vcl
