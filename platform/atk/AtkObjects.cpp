// The application, frame and node objects as GObject types under AtkObject, answering from the
// one live set of objects. A question naming what is not there (a child past the end, a point
// off the window, an action other than the one) gets ATK's empty answer.
#include "AtkObjects.h"

#include <algorithm>
#include <utility>

namespace atk {
namespace {

Objects* current = nullptr;

// The node an object stands for, or null once the board has fewer.
const Node* NodeOf(int index) {
  if (!current || index < 0 || index >= static_cast<int>(current->board().nodes.size())) return nullptr;
  return &current->board().nodes[static_cast<std::size_t>(index)];
}

void AddShownStates(AtkStateSet* states) {
  atk_state_set_add_state(states, ATK_STATE_ENABLED);
  atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
  atk_state_set_add_state(states, ATK_STATE_VISIBLE);
  atk_state_set_add_state(states, ATK_STATE_SHOWING);
}

// A point of the client area in the coordinates asked for: the screen's, or else the window's
// (a node's parent is the window too).
void Place(AtkCoordType type, gint* x, gint* y) {
  if (type == ATK_XY_SCREEN && current) {
    *x += current->clientArea().x;
    *y += current->clientArea().y;
  }
}

// A point given in those coordinates, as a point of the screen.
void ToScreen(AtkCoordType type, gint& x, gint& y) {
  if (type != ATK_XY_SCREEN && current) {
    x += current->clientArea().x;
    y += current->clientArea().y;
  }
}

}  // namespace
}  // namespace atk

// GObject's type macros want their names at file scope.
extern "C" {

struct TallyoAtkRoot {
  AtkObject parent;
};
struct TallyoAtkRootClass {
  AtkObjectClass parent;
};

struct TallyoAtkFrame {
  AtkObject parent;
};
struct TallyoAtkFrameClass {
  AtkObjectClass parent;
};

struct TallyoAtkNode {
  AtkObject parent;
  int index;
};
struct TallyoAtkNodeClass {
  AtkObjectClass parent;
};

static void tallyo_atk_frame_component_init(AtkComponentIface* iface);
static void tallyo_atk_frame_window_init(AtkWindowIface* iface);
static void tallyo_atk_node_component_init(AtkComponentIface* iface);
static void tallyo_atk_node_action_init(AtkActionIface* iface);

G_DEFINE_TYPE(TallyoAtkRoot, tallyo_atk_root, ATK_TYPE_OBJECT)
G_DEFINE_TYPE_WITH_CODE(TallyoAtkFrame, tallyo_atk_frame, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, tallyo_atk_frame_component_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_WINDOW, tallyo_atk_frame_window_init))
G_DEFINE_TYPE_WITH_CODE(TallyoAtkNode, tallyo_atk_node, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, tallyo_atk_node_component_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, tallyo_atk_node_action_init))

// The application: the frame is its one child.
static gint tallyo_atk_root_get_n_children(AtkObject*) {
  return atk::Objects::Current() ? 1 : 0;
}

static AtkObject* tallyo_atk_root_ref_child(AtkObject*, gint index) {
  atk::Objects* objects = atk::Objects::Current();
  if (!objects || index != 0) return nullptr;
  return ATK_OBJECT(g_object_ref(objects->Frame()));
}

static void tallyo_atk_root_init(TallyoAtkRoot*) {}

static void tallyo_atk_root_class_init(TallyoAtkRootClass* klass) {
  AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
  object->get_n_children = tallyo_atk_root_get_n_children;
  object->ref_child = tallyo_atk_root_ref_child;
}

// The frame: the window, its client area as its extents, the nodes as its children.
static gint tallyo_atk_frame_get_n_children(AtkObject*) {
  atk::Objects* objects = atk::Objects::Current();
  return objects ? static_cast<gint>(objects->board().nodes.size()) : 0;
}

static AtkObject* tallyo_atk_frame_ref_child(AtkObject*, gint index) {
  atk::Objects* objects = atk::Objects::Current();
  AtkObject* child = objects ? objects->Child(index) : nullptr;
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

static gint tallyo_atk_frame_get_index_in_parent(AtkObject*) { return 0; }

static AtkStateSet* tallyo_atk_frame_ref_state_set(AtkObject* accessible) {
  AtkStateSet* states = ATK_OBJECT_CLASS(tallyo_atk_frame_parent_class)->ref_state_set(accessible);
  atk::AddShownStates(states);
  if (atk::Objects* objects = atk::Objects::Current(); objects && objects->active())
    atk_state_set_add_state(states, ATK_STATE_ACTIVE);
  return states;
}

static void tallyo_atk_frame_get_extents(AtkComponent*, gint* x, gint* y, gint* width, gint* height,
                                         AtkCoordType type) {
  atk::Objects* objects = atk::Objects::Current();
  const AtkRectangle client = objects ? objects->clientArea() : AtkRectangle{0, 0, 0, 0};
  *x = type == ATK_XY_SCREEN ? client.x : 0;
  *y = type == ATK_XY_SCREEN ? client.y : 0;
  *width = client.width;
  *height = client.height;
}

static AtkObject* tallyo_atk_frame_ref_accessible_at_point(AtkComponent*, gint x, gint y, AtkCoordType type) {
  atk::Objects* objects = atk::Objects::Current();
  if (!objects) return nullptr;
  atk::ToScreen(type, x, y);
  AtkObject* child = objects->Child(objects->ChildAt(x, y));
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

static void tallyo_atk_frame_component_init(AtkComponentIface* iface) {
  iface->get_extents = tallyo_atk_frame_get_extents;
  iface->ref_accessible_at_point = tallyo_atk_frame_ref_accessible_at_point;
}

// AtkWindow has nothing to implement; the frame having it is what lets its activate and
// deactivate signals reach the reader.
static void tallyo_atk_frame_window_init(AtkWindowIface*) {}

static void tallyo_atk_frame_init(TallyoAtkFrame*) {}

static void tallyo_atk_frame_class_init(TallyoAtkFrameClass* klass) {
  AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
  object->get_n_children = tallyo_atk_frame_get_n_children;
  object->ref_child = tallyo_atk_frame_ref_child;
  object->get_index_in_parent = tallyo_atk_frame_get_index_in_parent;
  object->ref_state_set = tallyo_atk_frame_ref_state_set;
}

// A node: a button or link of the window, with its place, its focus and its one action.
static int tallyo_atk_node_index(gpointer node) { return reinterpret_cast<TallyoAtkNode*>(node)->index; }

static gint tallyo_atk_node_get_index_in_parent(AtkObject* accessible) {
  return atk::NodeOf(tallyo_atk_node_index(accessible)) ? tallyo_atk_node_index(accessible) : -1;
}

static AtkStateSet* tallyo_atk_node_ref_state_set(AtkObject* accessible) {
  AtkStateSet* states = ATK_OBJECT_CLASS(tallyo_atk_node_parent_class)->ref_state_set(accessible);
  const int index = tallyo_atk_node_index(accessible);
  if (!atk::NodeOf(index)) {
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
  }
  atk::AddShownStates(states);
  atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
  if (atk::Objects::Current()->board().focused == index) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  return states;
}

static void tallyo_atk_node_get_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                                        AtkCoordType type) {
  const atk::Node* node = atk::NodeOf(tallyo_atk_node_index(component));
  if (!node) {
    *x = *y = *width = *height = 0;
    return;
  }
  *x = node->left;
  *y = node->top;
  *width = node->width;
  *height = node->height;
  atk::Place(type, x, y);
}

static AtkObject* tallyo_atk_node_ref_accessible_at_point(AtkComponent*, gint, gint, AtkCoordType) {
  return nullptr;  // a node has no children
}

static gboolean tallyo_atk_node_grab_focus(AtkComponent* component) {
  const int index = tallyo_atk_node_index(component);
  if (!atk::NodeOf(index)) return FALSE;
  if (const auto& focus = atk::Objects::Current()->requests().focus) focus(index);
  return TRUE;
}

static void tallyo_atk_node_component_init(AtkComponentIface* iface) {
  iface->get_extents = tallyo_atk_node_get_extents;
  iface->ref_accessible_at_point = tallyo_atk_node_ref_accessible_at_point;
  iface->grab_focus = tallyo_atk_node_grab_focus;
}

static gint tallyo_atk_node_get_n_actions(AtkAction* action) {
  return atk::NodeOf(tallyo_atk_node_index(action)) ? 1 : 0;
}

static gboolean tallyo_atk_node_do_action(AtkAction* action, gint i) {
  const int index = tallyo_atk_node_index(action);
  if (i != 0 || !atk::NodeOf(index)) return FALSE;
  if (const auto& act = atk::Objects::Current()->requests().action) act(index);
  return TRUE;
}

static const gchar* tallyo_atk_node_get_action_name(AtkAction* action, gint i) {
  return i == 0 && atk::NodeOf(tallyo_atk_node_index(action)) ? "click" : nullptr;
}

static void tallyo_atk_node_action_init(AtkActionIface* iface) {
  iface->get_n_actions = tallyo_atk_node_get_n_actions;
  iface->do_action = tallyo_atk_node_do_action;
  iface->get_name = tallyo_atk_node_get_action_name;
  iface->get_localized_name = tallyo_atk_node_get_action_name;
}

static void tallyo_atk_node_init(TallyoAtkNode* node) { node->index = -1; }

static void tallyo_atk_node_class_init(TallyoAtkNodeClass* klass) {
  AtkObjectClass* object = ATK_OBJECT_CLASS(klass);
  object->get_index_in_parent = tallyo_atk_node_get_index_in_parent;
  object->ref_state_set = tallyo_atk_node_ref_state_set;
}

}  // extern "C"

namespace atk {

namespace {

std::string Utf8Of(const backend::Text& text) {
  gchar* converted = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(text.data()),
                                     static_cast<glong>(text.size()), nullptr, nullptr, nullptr);
  std::string out = converted ? converted : "";
  g_free(converted);
  return out;
}

AtkRole RoleOf(backend::AccessibleRole role) {
  return role == backend::AccessibleRole::Link ? ATK_ROLE_LINK : ATK_ROLE_PUSH_BUTTON;
}

bool SamePlace(const Node& a, const Node& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

}  // namespace

Board BoardOf(const backend::AccessibleTree& tree) {
  Board board;
  board.name = Utf8Of(tree.name);
  board.description = Utf8Of(tree.description);
  board.focused = tree.focused;
  board.nodes.reserve(tree.nodes.size());
  for (const backend::AccessibleNode& node : tree.nodes)
    board.nodes.push_back(Node{node.role, Utf8Of(node.name), node.left, node.top, node.width, node.height});
  return board;
}

Objects::Objects(Requests requests) : requests_(std::move(requests)) {
  current = this;
  root_ = ATK_OBJECT(g_object_new(tallyo_atk_root_get_type(), nullptr));
  atk_object_set_role(root_, ATK_ROLE_APPLICATION);
  MakeFrame();
}

void Objects::MakeFrame() {
  frame_ = ATK_OBJECT(g_object_new(tallyo_atk_frame_get_type(), nullptr));
  atk_object_set_role(frame_, ATK_ROLE_FRAME);
  atk_object_set_parent(frame_, root_);
  if (!board_.name.empty()) atk_object_set_name(frame_, board_.name.c_str());
  // Set from the start, empty or not: ATK raises no change for a description's first setting.
  atk_object_set_description(frame_, board_.description.c_str());
}

Objects::~Objects() {
  if (retell_) g_source_remove(retell_);
  for (AtkObject* child : children_) g_object_unref(child);
  g_object_unref(frame_);
  g_object_unref(root_);
  current = nullptr;
}

Objects* Objects::Current() { return current; }

AtkObject* Objects::Child(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int Objects::ChildAt(int screenX, int screenY) const {
  const int x = screenX - client_.x, y = screenY - client_.y;
  if (x < 0 || y < 0 || x >= client_.width || y >= client_.height) return -1;
  for (std::size_t i = 0; i < board_.nodes.size(); ++i) {
    const Node& node = board_.nodes[i];
    if (x >= node.left && x < node.left + node.width && y >= node.top && y < node.top + node.height)
      return static_cast<int>(i);
  }
  return -1;
}

void Objects::Resize(std::size_t count) {
  while (children_.size() > count) {
    AtkObject* gone = children_.back();
    children_.pop_back();
    g_signal_emit_by_name(frame_, "children-changed::remove", static_cast<guint>(children_.size()), gone);
    g_object_unref(gone);
  }
  while (children_.size() < count) {
    auto* node = reinterpret_cast<TallyoAtkNode*>(g_object_new(tallyo_atk_node_get_type(), nullptr));
    node->index = static_cast<int>(children_.size());
    AtkObject* child = ATK_OBJECT(node);
    const Node& described = board_.nodes[children_.size()];
    atk_object_set_role(child, RoleOf(described.role));
    atk_object_set_name(child, described.name.c_str());
    atk_object_set_parent(child, frame_);
    children_.push_back(child);
    g_signal_emit_by_name(frame_, "children-changed::add", static_cast<guint>(node->index), child);
  }
}

void Objects::SetBoard(Board board) {
  Board old = std::exchange(board_, std::move(board));
  if (old.name != board_.name) {
    atk_object_set_name(frame_, board_.name.c_str());
    atk_object_set_name(root_, board_.name.c_str());
  }
  // ATK raises the description's change itself, which is how a reader is told.
  if (old.description != board_.description) atk_object_set_description(frame_, board_.description.c_str());
  const std::size_t kept = std::min(old.nodes.size(), board_.nodes.size());
  for (std::size_t i = 0; i < kept; ++i) {
    const Node &was = old.nodes[i], &is = board_.nodes[i];
    AtkObject* child = children_[i];
    if (was.role != is.role) atk_object_set_role(child, RoleOf(is.role));
    if (was.name != is.name) atk_object_set_name(child, is.name.c_str());
    if (!SamePlace(was, is)) {
      AtkRectangle bounds{is.left, is.top, is.width, is.height};
      g_signal_emit_by_name(child, "bounds-changed", &bounds);
    }
  }
  Resize(board_.nodes.size());
  if (old.focused != board_.focused) {
    Focus(old.focused, false);
    Focus(board_.focused, true);
  }
}

void Objects::PassFocus(int focused) {
  if (focused == board_.focused) return;
  const int was = std::exchange(board_.focused, focused);
  Focus(was, false);
  Focus(focused, true);
}

void Objects::Focus(int node, bool focused) {
  AtkObject* child = Child(node);
  if (!child) return;
  if (focused) focusTold_ = forwarded_;
  atk_object_notify_state_change(child, ATK_STATE_FOCUSED, focused);
}

void Objects::SetClientArea(int x, int y, int width, int height) {
  const bool resized = width != client_.width || height != client_.height;
  client_ = AtkRectangle{x, y, width, height};
  if (resized) g_signal_emit_by_name(frame_, "bounds-changed", &client_);
}

void Objects::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  activationTold_ = active && forwarded_;
  atk_object_notify_state_change(frame_, ATK_STATE_ACTIVE, active);
  g_signal_emit_by_name(frame_, active ? "activate" : "deactivate");
}

void Objects::Joined() {
  readerAtJoin_ = forwarded_ = activationTold_ = focusTold_ = false;
  if (joins_++ == 0) return;
  // A bridge that has left keeps on each object it showed the number it gave it, which the next
  // bridge would take for its own and not find: the next is shown the frame and nodes made anew.
  for (AtkObject* child : children_) g_object_unref(child);
  children_.clear();
  g_object_unref(frame_);
  MakeFrame();
  Resize(board_.nodes.size());
}

void Objects::ReaderWasListening() {
  readerAtJoin_ = true;
  RetellIfMissed();
}

void Objects::WindowEventsForwarded(bool forwarded) {
  forwarded_ = forwarded;
  RetellIfMissed();
}

// Told from an idle source: the bridge starts listening in the middle of reading the registry's
// answer, and what is told again should go out once it has read all of it.
void Objects::RetellIfMissed() {
  if (forwarded_ && readerAtJoin_ && active_ && !activationTold_ && !retell_)
    retell_ = g_idle_add(&Objects::Retell, this);
}

gboolean Objects::Retell(gpointer self) {
  auto* objects = static_cast<Objects*>(self);
  objects->retell_ = 0;
  // Once per join: a reader coming later looks at the window itself.
  objects->readerAtJoin_ = false;
  if (!objects->forwarded_ || !objects->active_ || objects->activationTold_) return G_SOURCE_REMOVE;
  objects->activationTold_ = true;
  g_signal_emit_by_name(objects->frame_, "activate");
  if (!objects->focusTold_) objects->Focus(objects->board_.focused, true);
  return G_SOURCE_REMOVE;
}

}  // namespace atk
