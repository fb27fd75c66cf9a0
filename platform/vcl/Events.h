// Events as method pointers: a handler together with the object it is called on.
#pragma once

namespace vcl {

class TObject {
 public:
  virtual ~TObject() = default;
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateFlag : unsigned {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32
};
using TShiftState = unsigned;

// The keys a form hears.
enum class TKey {
  vkLeft,
  vkRight,
  vkUp,
  vkDown,
  vkTab,
  vkHome,
  vkEnd,
  vkReturn,
  vkSpace,
  vk0,
  vk1,
  vk2,
  vk3,
  vk4,
  vk5,
  vk6,
  vk7,
  vk8,
  vk9,
  vkF11,
  vkEscape,
  vkF2,
  vkR
};

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

template <typename... Args>
class TMethod {
 public:
  TMethod() = default;
  TMethod(void* receiver, void (*call)(void*, Args...)) : receiver_(receiver), call_(call) {}

  explicit operator bool() const { return call_ != nullptr; }
  void operator()(Args... args) const {
    if (call_) call_(receiver_, args...);
  }
  const void* Receiver() const { return receiver_; }

 private:
  void* receiver_ = nullptr;
  void (*call_)(void*, Args...) = nullptr;
};

using TNotifyEvent = TMethod<TObject*>;
using TMouseMoveEvent = TMethod<TObject*, TShiftState, int, int>;
using TMouseEvent = TMethod<TObject*, TMouseButton, TShiftState, int, int>;
// The last argument: the press is a repeat of a key held down (always false on release).
using TKeyEvent = TMethod<TObject*, TKey, TShiftState, bool>;
using TCloseEvent = TMethod<TObject*, TCloseAction&>;
// The last argument: whether the window may close; a handler that refuses sets it false.
using TCloseQueryEvent = TMethod<TObject*, bool&>;

namespace detail {
template <auto Handler>
struct MethodBinder;

template <class Receiver, class... Args, void (Receiver::*Handler)(Args...)>
struct MethodBinder<Handler> {
  static TMethod<Args...> Bind(Receiver* receiver) {
    return {receiver, [](void* self, Args... args) { (static_cast<Receiver*>(self)->*Handler)(args...); }};
  }
};
}  // namespace detail

// Method<&TForm1::TileClick>(this): the event that calls TileClick on this form.
template <auto Handler, class Receiver>
auto Method(Receiver* receiver) {
  return detail::MethodBinder<Handler>::Bind(receiver);
}

}  // namespace vcl
