// The main window's MSAA client object. It answers from the tree the form last gave and changes
// nothing itself: a reader's action or focus request is posted to the window, whose procedure hands
// it to the form once the reader's call has returned. Calls from other processes arrive on the
// window's thread (an apartment of its own), so nothing here needs a lock.
#include "Win32Accessible.h"

#include <ole2.h>
#include <oleacc.h>

#include <climits>
#include <string>

#include "Win32SystemDlls.h"

namespace win32 {

namespace {

// The OLE calls a reader needs, looked up when the first reader asks, so that a program nobody
// reads neither loads OLE's libraries nor starts OLE.
struct OleCalls {
  bool loaded = false;
  bool started = false;  // OleInitialize succeeded
  HRESULT(WINAPI* initialize)(LPVOID) = nullptr;
  void(WINAPI* uninitialize)() = nullptr;
  HRESULT(WINAPI* disconnectObject)(LPUNKNOWN, DWORD) = nullptr;
  BSTR(WINAPI* allocString)(const OLECHAR*, UINT) = nullptr;
  LRESULT(WINAPI* lresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
  HRESULT(WINAPI* objectFromWindow)(HWND, DWORD, REFIID, void**) = nullptr;
};
OleCalls ole;

template <typename Call>
bool Find(HMODULE library, const char* name, Call& call) {
  call = library ? reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
  return call != nullptr;
}

// True once OLE is started and every call is at hand.
bool StartOle() {
  if (!ole.loaded) {
    ole.loaded = true;
    const HMODULE ole32 = LoadSystemDll("ole32.dll");
    const HMODULE oleaut32 = LoadSystemDll("oleaut32.dll");
    const HMODULE oleacc = LoadSystemDll("oleacc.dll");
    const bool found = Find(ole32, "OleInitialize", ole.initialize) &&
                       Find(ole32, "OleUninitialize", ole.uninitialize) &&
                       Find(ole32, "CoDisconnectObject", ole.disconnectObject) &&
                       Find(oleaut32, "SysAllocStringLen", ole.allocString) &&
                       Find(oleacc, "LresultFromObject", ole.lresultFromObject) &&
                       Find(oleacc, "AccessibleObjectFromWindow", ole.objectFromWindow);
    ole.started = found && SUCCEEDED(ole.initialize(nullptr));
  }
  return ole.started;
}

constexpr wchar_t PressAction[] = L"Press";
constexpr wchar_t JumpAction[] = L"Jump";

BSTR BstrOf(const std::wstring& text) { return ole.allocString(text.c_str(), static_cast<UINT>(text.size())); }
BSTR BstrOf(const backend::Text& text) { return ole.allocString(Wide(text), static_cast<UINT>(text.size())); }

// What VariantInit does, without oleaut32 for it.
void Empty(VARIANT* variant) { variant->vt = VT_EMPTY; }

void SetChild(VARIANT* variant, LONG child) {
  variant->vt = VT_I4;
  variant->lVal = child;
}

}  // namespace

class ClientAccessible final : public IAccessible {
 public:
  explicit ClientAccessible(Win32MainWindow& main) : main_(&main) {}

  void Disconnect() { main_ = nullptr; }

  // ---- IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // ---- IDispatch: readers call IAccessible directly; no type information is offered.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // ---- IAccessible: the tree
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!main_) return CO_E_OBJNOTCONNECTED;
    // The frame's own object, which the system makes for every window.
    return ole.objectFromWindow(main_->hwnd, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                      reinterpret_cast<void**>(parent));
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    if (!main_) return CO_E_OBJNOTCONNECTED;
    *count = Count();
    return S_OK;
  }
  // The tiles are simple elements, not objects of their own.
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (const HRESULT bad = Check(child, false)) return bad;
    return S_FALSE;
  }

  // ---- IAccessible: what each is
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!name) return E_POINTER;
    *name = nullptr;
    if (const HRESULT bad = Check(child, true)) return bad;
    *name = BstrOf(child.lVal == CHILDID_SELF ? main_->accessibleTree.name : Node(child).name);
    return *name ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_POINTER;
    Empty(role);
    if (const HRESULT bad = Check(child, true)) return bad;
    LONG value = ROLE_SYSTEM_CLIENT;
    if (child.lVal != CHILDID_SELF)
      value = Node(child).role == backend::AccessibleRole::Link ? ROLE_SYSTEM_LINK : ROLE_SYSTEM_PUSHBUTTON;
    SetChild(role, value);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* stateOut) override {
    if (!stateOut) return E_POINTER;
    Empty(stateOut);
    if (const HRESULT bad = Check(child, true)) return bad;
    const bool windowFocused = GetFocus() == main_->hwnd;
    const int focused = main_->accessibleTree.focused;
    LONG value = STATE_SYSTEM_FOCUSABLE;
    if (child.lVal == CHILDID_SELF) {
      if (windowFocused && focused < 0) value |= STATE_SYSTEM_FOCUSED;
    } else {
      if (windowFocused && focused == child.lVal - 1) value |= STATE_SYSTEM_FOCUSED;
      if (Node(child).role == backend::AccessibleRole::Link) value |= STATE_SYSTEM_LINKED;
    }
    SetChild(stateOut, value);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (!action) return E_POINTER;
    *action = nullptr;
    if (const HRESULT bad = Check(child, true)) return bad;
    if (child.lVal == CHILDID_SELF) return DISP_E_MEMBERNOTFOUND;
    *action = BstrOf(std::wstring(Node(child).role == backend::AccessibleRole::Link ? JumpAction : PressAction));
    return *action ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override { return NoText(child, value); }
  // The window's own description is what it tells a reader now; the tiles have none.
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    const HRESULT none = NoText(child, text);
    if (none != DISP_E_MEMBERNOTFOUND || child.lVal != CHILDID_SELF ||
        main_->accessibleTree.description.empty())
      return none;
    *text = BstrOf(main_->accessibleTree.description);
    return *text ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override { return NoText(child, text); }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
    return NoText(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    if (!file || !topic) return E_POINTER;
    *file = nullptr;
    *topic = 0;
    if (const HRESULT bad = Check(child, true)) return bad;
    return DISP_E_MEMBERNOTFOUND;
  }

  // ---- IAccessible: focus and selection
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (!focus) return E_POINTER;
    Empty(focus);
    if (!main_) return CO_E_OBJNOTCONNECTED;
    if (GetFocus() != main_->hwnd) return S_FALSE;  // VT_EMPTY: the focus is elsewhere
    SetChild(focus, main_->accessibleTree.focused + 1);  // CHILDID_SELF when no node has it
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (!selection) return E_POINTER;
    Empty(selection);
    if (!main_) return CO_E_OBJNOTCONNECTED;
    return S_FALSE;  // nothing here is selectable
  }
  // Taking the focus is the one selection a tile knows: the tile becomes the hot one.
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    if (const HRESULT bad = Check(child, false)) return bad;
    if (flags != SELFLAG_TAKEFOCUS) return DISP_E_MEMBERNOTFOUND;
    return Post(AccessibleRequest::Focus, child.lVal - 1);
  }

  // ---- IAccessible: where things are, in screen pixels
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    if (const HRESULT bad = Check(child, true)) return bad;
    RECT box{};
    if (child.lVal == CHILDID_SELF) {
      GetClientRect(main_->hwnd, &box);
    } else {
      const backend::AccessibleNode& node = Node(child);
      box = RECT{node.left, node.top, node.left + node.width, node.top + node.height};
    }
    POINT origin{box.left, box.top};
    ClientToScreen(main_->hwnd, &origin);
    *left = origin.x;
    *top = origin.y;
    *width = box.right - box.left;
    *height = box.bottom - box.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* found) override {
    if (!found) return E_POINTER;
    Empty(found);
    if (!main_) return CO_E_OBJNOTCONNECTED;
    POINT point{x, y};
    ScreenToClient(main_->hwnd, &point);
    RECT client{};
    GetClientRect(main_->hwnd, &client);
    if (!PtInRect(&client, point)) return S_FALSE;  // VT_EMPTY: not in this window
    const auto& nodes = main_->accessibleTree.nodes;
    for (size_t i = 0; i < nodes.size(); ++i) {
      const backend::AccessibleNode& node = nodes[i];
      if (point.x >= node.left && point.x < node.left + node.width && point.y >= node.top &&
          point.y < node.top + node.height) {
        SetChild(found, static_cast<LONG>(i) + 1);
        return S_OK;
      }
    }
    SetChild(found, CHILDID_SELF);  // between the tiles
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (!end) return E_POINTER;
    Empty(end);
    if (const HRESULT bad = Check(start, true)) return bad;
    const LONG found = Navigate(direction, start.lVal);
    if (found < 0) return E_INVALIDARG;
    if (found == 0) return S_FALSE;  // VT_EMPTY: nothing that way
    SetChild(end, found);
    return S_OK;
  }

  // ---- IAccessible: actions
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (const HRESULT bad = Check(child, true)) return bad;
    if (child.lVal == CHILDID_SELF) return DISP_E_MEMBERNOTFOUND;
    return Post(AccessibleRequest::Action, child.lVal - 1);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~ClientAccessible() = default;

  LONG Count() const { return static_cast<LONG>(main_->accessibleTree.nodes.size()); }

  // S_OK (0) for a child id the tree has (CHILDID_SELF too where self is allowed), else the error.
  HRESULT Check(const VARIANT& child, bool selfAllowed) const {
    if (!main_) return CO_E_OBJNOTCONNECTED;
    if (child.vt != VT_I4) return E_INVALIDARG;
    if (child.lVal == CHILDID_SELF) return selfAllowed ? S_OK : E_INVALIDARG;
    return child.lVal >= 1 && child.lVal <= Count() ? S_OK : E_INVALIDARG;
  }
  const backend::AccessibleNode& Node(const VARIANT& child) const {
    return main_->accessibleTree.nodes[static_cast<size_t>(child.lVal - 1)];
  }
  HRESULT NoText(const VARIANT& child, BSTR* text) const {
    if (!text) return E_POINTER;
    *text = nullptr;
    if (const HRESULT bad = Check(child, true)) return bad;
    return DISP_E_MEMBERNOTFOUND;
  }

  HRESULT Post(AccessibleRequest request, LONG node) const {
    return PostMessageW(main_->hwnd, AccessibleRequestMessage, static_cast<WPARAM>(request), node)
               ? S_OK
               : HRESULT_FROM_WIN32(GetLastError());
  }

  // The child id `direction` leads to from `from`: 0 for none that way, -1 for a direction MSAA
  // does not have. The window's own siblings are the frame's to tell, not ours.
  LONG Navigate(LONG direction, LONG from) const {
    const LONG count = Count();
    switch (direction) {
      case NAVDIR_FIRSTCHILD: return from == CHILDID_SELF && count > 0 ? 1 : 0;
      case NAVDIR_LASTCHILD: return from == CHILDID_SELF ? count : 0;
      case NAVDIR_NEXT: return from != CHILDID_SELF && from < count ? from + 1 : 0;
      case NAVDIR_PREVIOUS: return from > 1 ? from - 1 : 0;
      case NAVDIR_LEFT:
      case NAVDIR_RIGHT:
      case NAVDIR_UP:
      case NAVDIR_DOWN: return from == CHILDID_SELF ? 0 : Nearest(direction, from);
      default: return -1;
    }
  }
  // The nearest node lying wholly beyond `from` in the direction and overlapping it across it.
  LONG Nearest(LONG direction, LONG from) const {
    const auto& nodes = main_->accessibleTree.nodes;
    const backend::AccessibleNode& a = nodes[static_cast<size_t>(from - 1)];
    const bool across = direction == NAVDIR_LEFT || direction == NAVDIR_RIGHT;
    LONG best = 0;
    int bestGap = INT_MAX;
    for (size_t i = 0; i < nodes.size(); ++i) {
      const backend::AccessibleNode& b = nodes[i];
      int gap = -1;
      switch (direction) {
        case NAVDIR_LEFT: gap = a.left - (b.left + b.width); break;
        case NAVDIR_RIGHT: gap = b.left - (a.left + a.width); break;
        case NAVDIR_UP: gap = a.top - (b.top + b.height); break;
        default: gap = b.top - (a.top + a.height); break;
      }
      const bool overlaps = across ? b.top < a.top + a.height && a.top < b.top + b.height
                                   : b.left < a.left + a.width && a.left < b.left + b.width;
      if (gap >= 0 && overlaps && gap < bestGap) {
        bestGap = gap;
        best = static_cast<LONG>(i) + 1;
      }
    }
    return best;
  }

  Win32MainWindow* main_;  // null once the window has gone
  ULONG references_ = 1;
};

LRESULT AnswerGetObject(Win32MainWindow& main, WPARAM wParam, LPARAM lParam) {
  if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT))
    return DefWindowProcW(main.hwnd, WM_GETOBJECT, wParam, lParam);
  if (!StartOle()) return DefWindowProcW(main.hwnd, WM_GETOBJECT, wParam, lParam);
  if (!main.accessible) main.accessible = new ClientAccessible(main);
  return ole.lresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(main.accessible));
}

void TakeAccessibleTree(Win32MainWindow& main, const backend::AccessibleTree& tree) {
  const int was = main.accessibleTree.focused;
  const bool retold = tree.description != main.accessibleTree.description;
  main.accessibleTree = tree;
  if (retold) NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, main.hwnd, OBJID_CLIENT, CHILDID_SELF);
  // Readers learn of a move of the focus from the event alone; the mouse moves no focus.
  if (tree.focused >= 0 && tree.focused != was)
    NotifyWinEvent(EVENT_OBJECT_FOCUS, main.hwnd, OBJID_CLIENT, tree.focused + 1);
}

void DeliverAccessibleRequest(Win32MainWindow& main, WPARAM request, LPARAM node) {
  const int index = static_cast<int>(node);
  switch (static_cast<AccessibleRequest>(request)) {
    case AccessibleRequest::Action: main.owner->AccessibleActionRequested(index); break;
    case AccessibleRequest::Focus: main.owner->AccessibleFocusRequested(index); break;
  }
}

void DisconnectAccessible(Win32MainWindow& main) {
  if (!main.accessible) return;
  main.accessible->Disconnect();
  // Readers in other processes lose their proxies now rather than when they let go.
  ole.disconnectObject(static_cast<IAccessible*>(main.accessible), 0);
  main.accessible->Release();
  main.accessible = nullptr;
}

void EndAccessibility() {
  if (ole.started) ole.uninitialize();
  ole.started = false;
}

}  // namespace win32
