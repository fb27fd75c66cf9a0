// Ownership, parenting and the visible state of controls; how a panel paints.
#include "Controls.h"

#include <algorithm>

#include "../backend.h"

namespace vcl {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) std::erase(owner_->components_, this);
}

void TComponent::DestroyComponents() {
  // Each owned component takes itself off our list as it goes.
  while (!components_.empty()) delete components_.back();
}

TControl::TControl(TComponent* owner) : TComponent(owner) {
  font_.OnChange = [this] {
    parentFont_ = false;
    Changed();
  };
}

TControl::~TControl() { SetParent(nullptr); }

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) {
    std::erase(parent_->controls_, this);
    parent_->ControlRemoved(this);
    parent_->ChildAccessibleChanged();
    parent_->Invalidate();
  }
  parent_ = parent;
  if (!parent_) return;
  parent_->controls_.push_back(this);
  if (parentFont_) font_.Assign(parent_->Font());
  if (parentColor_) color_ = parent_->Color();
  AccessibleChanged();
  Changed();
}

void TControl::SetLeft(int left) {
  left_ = left;
  AccessibleChanged();
  Changed();
}
void TControl::SetTop(int top) {
  top_ = top;
  AccessibleChanged();
  Changed();
}
void TControl::SetWidth(int width) {
  width_ = width;
  AccessibleChanged();
  Changed();
}
void TControl::SetHeight(int height) {
  height_ = height;
  AccessibleChanged();
  Changed();
}

bool TControl::Contains(int x, int y) const {
  return x >= left_ && x < left_ + width_ && y >= top_ && y < top_ + height_;
}

void TControl::SetVisible(bool visible) {
  visible_ = visible;
  AccessibleChanged();
  Changed();
}

void TControl::SetColor(TColor color) {
  color_ = color;
  parentColor_ = false;
  Changed();
}

void TControl::SetParentColor(bool parentColor) {
  parentColor_ = parentColor;
  if (parentColor_ && parent_) color_ = parent_->Color();
  Changed();
}

void TControl::SetCaption(const String& caption) {
  caption_ = caption;
  Changed();
}

void TControl::SetAccessibleName(const String& name) {
  accessibleName_ = name;
  AccessibleChanged();
}

void TControl::SetAccessibleRole(TAccessibleRole role) {
  accessibleRole_ = role;
  AccessibleChanged();
}

void TControl::Changed() const {
  if (parent_) parent_->Invalidate();
}

void TControl::AccessibleChanged() const {
  if (parent_) parent_->ChildAccessibleChanged();
}

TControl* TWinControl::ControlAt(int x, int y) const {
  // Later children lie on top of earlier ones.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    if ((*it)->Visible() && (*it)->Contains(x, y)) return *it;
  }
  return nullptr;
}

TPanel::TPanel(TComponent* owner) : TControl(owner) {}

void TPanel::SetFrameWidth(int width) {
  frameWidth_ = width;
  Changed();
}

void TPanel::Paint(backend::Canvas& canvas) const {
  const int x = Left(), y = Top(), w = Width(), h = Height();
  if (w <= 0 || h <= 0) return;
  canvas.FillRect(x, y, w, h, ColorToRGB(Color()));
  if (bevelOuter_ != TBevelCut::bvNone) {
    const TColor light = ColorToRGB(bevelOuter_ == TBevelCut::bvRaised ? clBtnHighlight : clBtnShadow);
    const TColor dark = ColorToRGB(bevelOuter_ == TBevelCut::bvRaised ? clBtnShadow : clBtnHighlight);
    // Light along the top and left, dark along the right and bottom, as a raised edge.
    canvas.FillRect(x, y, w - 1, 1, light);
    canvas.FillRect(x, y, 1, h - 1, light);
    canvas.FillRect(x + w - 1, y, 1, h, dark);
    canvas.FillRect(x, y + h - 1, w, 1, dark);
  }
  if (const int f = frameWidth_; f > 0 && w > 2 + 2 * f && h > 2 + 2 * f) {
    const TColor ink = ColorToRGB(Font().Color());
    canvas.FillRect(x + 1, y + 1, w - 2, f, ink);
    canvas.FillRect(x + 1, y + h - 1 - f, w - 2, f, ink);
    canvas.FillRect(x + 1, y + 1 + f, f, h - 2 - 2 * f, ink);
    canvas.FillRect(x + w - 1 - f, y + 1 + f, f, h - 2 - 2 * f, ink);
  }
  if (!Caption().empty()) canvas.TextCentered(x + 1, y + 1, w - 2, h - 2, Caption(), ToBackendFont(Font()));
}

}  // namespace vcl
