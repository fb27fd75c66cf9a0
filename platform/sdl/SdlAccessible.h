// The window's accessible tree handed to the ATK bridge, and a reader's requests brought back
// to the window's thread as SDL events.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

#include "backend.h"

namespace atk {
class Bridge;
}

namespace sdl {

class AccessibleWindow {
 public:
  AccessibleWindow();
  ~AccessibleWindow();
  AccessibleWindow(const AccessibleWindow&) = delete;
  AccessibleWindow& operator=(const AccessibleWindow&) = delete;

  // The latest tree; the bridge comes up with the first one given after Shown.
  void SetTree(const backend::AccessibleTree& tree);
  // The window's first picture is on the screen.
  void Shown(SDL_Window* window);
  // Keeps the reader's idea of the window's place, size and focus up to date.
  void OnWindowEvent(const SDL_WindowEvent& event);
  // A reader's request, if the event is one; delivered to the owner.
  bool Deliver(const SDL_Event& event, backend::WindowOwner& owner) const;
  // Ends the bridge, before the window goes.
  void Stop();

 private:
  void StartBridge();
  void TellPlace();

  SDL_Window* window_ = nullptr;  // once shown
  Uint32 requestEvent_ = 0;
  std::optional<backend::AccessibleTree> tree_;  // until the bridge takes it
  std::unique_ptr<atk::Bridge> bridge_;
  bool started_ = false;
};

}  // namespace sdl
