// The window as AT-SPI's screen readers see it, through ATK and its bridge, without a toolkit:
// an application holding one frame, the frame holding a button or link for each node of the
// accessible tree. GLib's default main context and every ATK object belong to a thread of the
// bridge's own; the window's thread only hands it the latest tree and window position, and hears
// the reader's requests through callbacks.
#pragma once

#include <functional>
#include <memory>

#include "backend.h"

namespace atk {

struct Requests {
  // Run on the bridge's thread, with the node index as the reader saw it.
  std::function<void(int node)> action;
  std::function<void(int node)> focus;
};

class Bridge {
 public:
  // Starts the bridge's thread; null where there can be no bridge (NO_AT_BRIDGE set, no thread
  // to be had). A missing or lost accessibility bus is no failure: the program goes on unread.
  static std::unique_ptr<Bridge> Start(Requests requests);
  // Stops the thread, waiting for it a short while: one held up by a bus that does not answer is
  // left to end on its own, so that the program's end does not wait for the bus.
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // From any thread; only the latest of each is applied, when the bridge's thread gets to it.
  void SetTree(const backend::AccessibleTree& tree);
  // Where the window's client area lies on the screen, in pixels.
  void SetClientArea(int screenX, int screenY, int width, int height);
  void SetActive(bool active);  // the window has the keyboard focus

  struct Shared;

 private:
  explicit Bridge(std::shared_ptr<Shared> shared);
  std::shared_ptr<Shared> shared_;  // the thread holds it too, for as long as it runs
};

}  // namespace atk
