// The ATK objects a reader is shown: the application, its frame and one button or link per
// node. Made, changed and asked only on the bridge's thread.
#pragma once

#include <atk/atk.h>

#include <string>
#include <vector>

#include "AtkBridge.h"

namespace atk {

struct Node {
  backend::AccessibleRole role = backend::AccessibleRole::PushButton;
  std::string name;  // UTF-8
  int left = 0, top = 0, width = 0, height = 0;  // client pixels
};

struct Board {
  std::string name;  // the frame's, UTF-8
  std::vector<Node> nodes;
  int focused = -1;
  std::string description;  // the frame's, UTF-8: what the window tells a reader now
};

Board BoardOf(const backend::AccessibleTree& tree);

// The one set of objects of the process, which AtkUtil's root gives the bridge.
class Objects {
 public:
  explicit Objects(Requests requests);
  ~Objects();
  Objects(const Objects&) = delete;
  Objects& operator=(const Objects&) = delete;

  AtkObject* Root() const { return root_; }
  // Each raises the signals a reader listens for where something it may have read changed.
  void SetBoard(Board board);
  // The focus on this node of the current board (-1: none) for a while, before a later board.
  void PassFocus(int focused);
  void SetClientArea(int x, int y, int width, int height);
  void SetActive(bool active);

  // The bridge passes ATK's signals on only while it knows of a reader's listeners, which it
  // learns from the registry after it has joined the bus; the window's activation told before
  // that reached nobody. Joined() begins a join; ReaderWasListening() says a reader listened for
  // window events when it began; WindowEventsForwarded() follows whether the bridge now listens
  // for them. Once all three hold, an activation not yet forwarded in this join (and the focused
  // node, if its focus was not either) is told again, once.
  // Joined() also makes the frame and nodes anew after the first join: a bridge that has left
  // leaves its numbers for them on them, which the next would take for its own.
  void Joined();
  void ReaderWasListening();
  void WindowEventsForwarded(bool forwarded);

  // What the objects answer from.
  const Board& board() const { return board_; }
  AtkObject* Frame() const { return frame_; }
  AtkObject* Child(int index) const;  // not referenced; null out of range
  int ChildAt(int screenX, int screenY) const;  // -1 where no node is
  const AtkRectangle& clientArea() const { return client_; }  // on the screen
  bool active() const { return active_; }
  const Requests& requests() const { return requests_; }

  static Objects* Current();  // the live set, or null

 private:
  void Resize(std::size_t count);
  void MakeFrame();
  void Focus(int node, bool focused);  // its state change, noting whether it was forwarded
  void RetellIfMissed();
  static gboolean Retell(gpointer self);

  Requests requests_;
  Board board_;
  AtkRectangle client_{0, 0, 0, 0};
  bool active_ = false;
  bool forwarded_ = false;       // the bridge listens for window events
  bool readerAtJoin_ = false;    // a reader listened for them when this join began
  bool activationTold_ = false;  // the active window's activation was forwarded in this join
  bool focusTold_ = false;       // so was the focused node's focus
  guint retell_ = 0;             // the idle source that tells them again
  int joins_ = 0;
  AtkObject* root_ = nullptr;
  AtkObject* frame_ = nullptr;
  std::vector<AtkObject*> children_;
};

}  // namespace atk
