// A small MSAA client, as a screen reader meets the program: it finds the window "Tallyo_47",
// asks for its client object with AccessibleObjectFromWindow and runs the commands given, in
// order, printing one line per answer (UTF-8, key=value, HRESULTs in hex) for the end-to-end
// tests to read. Never installed or packaged.
//
//   msaa_client tree                 the client object, then every child from AccessibleChildren
//   msaa_client hit X Y              accHitTest at a screen point
//   msaa_client focus                get_accFocus
//   msaa_client describe             get_accDescription of the client object: what it tells now
//   msaa_client do ID | select ID    accDoDefaultAction, accSelect(SELFLAG_TAKEFOCUS)
//   msaa_client nav DIR ID           accNavigate (DIR as MSAA numbers it)
//   msaa_client bad ID               every child-taking call with that child id
//   msaa_client listen COUNT MS      EVENT_OBJECT_FOCUS from the window, out of context, until
//                                    COUNT came or MS passed ("listening" once the hook is set)
//   msaa_client hold MS              keeps the object until the window has gone, then asks again
//
// Exits 0 when every command could be asked (whatever the answers), 1 if the window or its
// object cannot be had, 2 for a bad command line.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <ole2.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text, int length = -1) {
  if (!text) return "";
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  if (length < 0 && !out.empty()) out.pop_back();  // the terminator
  return out;
}

std::string Utf8(BSTR text) { return text ? Utf8(text, static_cast<int>(SysStringLen(text))) : "(null)"; }

void Line(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string Hex(HRESULT hr) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08lx", static_cast<unsigned long>(hr));
  return buffer;
}

VARIANT Child(LONG id) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// "vt=3 id=57", or "vt=0" for VT_EMPTY, or "vt=9" for an object.
std::string Describe(const VARIANT& v) {
  std::string out = "vt=" + std::to_string(v.vt);
  if (v.vt == VT_I4) out += " id=" + std::to_string(v.lVal);
  return out;
}

// One top-level window's class and title, to stderr: what there was when ours was not found.
BOOL CALLBACK SayWindow(HWND window, LPARAM) {
  wchar_t className[128] = L"", title[128] = L"";
  GetClassNameW(window, className, 128);
  GetWindowTextW(window, title, 128);
  std::fprintf(stderr, "  %s \"%s\"%s\n", Utf8(className).c_str(), Utf8(title).c_str(),
               IsWindowVisible(window) ? " visible" : "");
  return TRUE;
}

HWND FindProgramWindow() {
  for (int tries = 0; tries < 200; ++tries) {
    if (HWND hwnd = FindWindowW(L"TTallyoForm", L"Tallyo_47")) return hwnd;
    Sleep(50);
  }
  return nullptr;
}

std::string Name(IAccessible* object, LONG id) {
  BSTR name = nullptr;
  const HRESULT hr = object->get_accName(Child(id), &name);
  std::string out = SUCCEEDED(hr) ? Utf8(name) : "(" + Hex(hr) + ")";
  SysFreeString(name);
  return out;
}

// Role, state, place, default action and name of one element, as a line.
std::string Element(IAccessible* object, LONG id) {
  std::string out = "id=" + std::to_string(id);
  VARIANT role, stateNow;
  VariantInit(&role);
  VariantInit(&stateNow);
  HRESULT hr = object->get_accRole(Child(id), &role);
  out += " role=" + (SUCCEEDED(hr) && role.vt == VT_I4 ? std::to_string(role.lVal) : Hex(hr));
  hr = object->get_accState(Child(id), &stateNow);
  out += " state=" + (SUCCEEDED(hr) && stateNow.vt == VT_I4 ? Hex(stateNow.lVal) : "(" + Hex(hr) + ")");
  LONG x = 0, y = 0, w = 0, h = 0;
  hr = object->accLocation(&x, &y, &w, &h, Child(id));
  if (SUCCEEDED(hr))
    out += " location=" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
           std::to_string(h);
  else
    out += " location=(" + Hex(hr) + ")";
  BSTR action = nullptr;
  hr = object->get_accDefaultAction(Child(id), &action);
  out += " action=" + (hr == S_OK ? Utf8(action) : "(" + Hex(hr) + ")");
  SysFreeString(action);
  out += " name=" + Name(object, id);
  return out;
}

void Tree(IAccessible* object) {
  LONG count = -1;
  const HRESULT hr = object->get_accChildCount(&count);
  Line("client " + Element(object, CHILDID_SELF) + " count=" + std::to_string(count) + " hr=" + Hex(hr));
  std::vector<VARIANT> children(static_cast<size_t>(count > 0 ? count : 0));
  LONG got = 0;
  const HRESULT listed = AccessibleChildren(object, 0, count, children.data(), &got);
  Line("children got=" + std::to_string(got) + " hr=" + Hex(listed));
  for (LONG i = 0; i < got; ++i) {
    VARIANT& child = children[static_cast<size_t>(i)];
    if (child.vt == VT_I4)
      Line("child " + Element(object, child.lVal));
    else
      Line("child " + Describe(child) + " (not a simple element)");
    VariantClear(&child);
  }
}

// Every call that takes a child id, with this one; a reader's bad question must get an error.
void Bad(IAccessible* object, LONG id) {
  const VARIANT child = Child(id);
  const std::string at = " id=" + std::to_string(id) + " hr=";
  BSTR text = nullptr;
  VARIANT v;
  VariantInit(&v);
  IDispatch* dispatch = nullptr;
  LONG x, y, w, h;
  Line("get_accName" + at + Hex(object->get_accName(child, &text)));
  SysFreeString(text);
  text = nullptr;
  Line("get_accRole" + at + Hex(object->get_accRole(child, &v)));
  Line("get_accState" + at + Hex(object->get_accState(child, &v)));
  Line("get_accDefaultAction" + at + Hex(object->get_accDefaultAction(child, &text)));
  SysFreeString(text);
  Line("get_accChild" + at + Hex(object->get_accChild(child, &dispatch)));
  if (dispatch) dispatch->Release();
  Line("accLocation" + at + Hex(object->accLocation(&x, &y, &w, &h, child)));
  Line("accNavigate" + at + Hex(object->accNavigate(NAVDIR_NEXT, child, &v)));
  Line("accDoDefaultAction" + at + Hex(object->accDoDefaultAction(child)));
  Line("accSelect" + at + Hex(object->accSelect(SELFLAG_TAKEFOCUS, child)));
  // The same number in a variant that is not a child id at all.
  VARIANT text_id;
  VariantInit(&text_id);
  text_id.vt = VT_BSTR;
  text_id.bstrVal = SysAllocString(L"1");
  Line("get_accName-bstr" + at + Hex(object->get_accName(text_id, &text)));
  SysFreeString(text);
  VariantClear(&text_id);
}

HWND listened = nullptr;
int heard = 0;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG objectId, LONG childId, DWORD, DWORD) {
  if (event != EVENT_OBJECT_FOCUS || hwnd != listened) return;
  ++heard;
  std::string name = "(none)";
  IAccessible* object = nullptr;
  VARIANT child;
  VariantInit(&child);
  if (SUCCEEDED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(objectId), static_cast<DWORD>(childId),
                                          &object, &child))) {
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accName(child, &text))) name = Utf8(text);
    SysFreeString(text);
    object->Release();
    VariantClear(&child);
  }
  Line("focus object=" + std::to_string(objectId) + " child=" + std::to_string(childId) + " name=" + name);
}

void Listen(HWND hwnd, int count, DWORD ms) {
  listened = hwnd;
  // Every process's events, as screen readers ask for them, the window picked out in the callback
  // (under Wine 8 a hook limited to the program's process id heard nothing).
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, OnWinEvent, 0, 0,
                                             WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  if (!hook) {
    Line("listen failed error=" + std::to_string(GetLastError()));
    return;
  }
  Line("listening");
  const DWORD end = GetTickCount() + ms;
  while (heard < count) {
    const DWORD now = GetTickCount();
    if (static_cast<LONG>(end - now) <= 0) break;
    MsgWaitForMultipleObjectsEx(0, nullptr, end - now, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  UnhookWinEvent(hook);
  Line("heard " + std::to_string(heard));
}

// Holds the object while the window goes away, then asks it again: the answer must be an error,
// in time, not a crash or a hang.
void Hold(IAccessible* object, HWND hwnd, DWORD ms) {
  Line("holding");
  const DWORD end = GetTickCount() + ms;
  while (IsWindow(hwnd) && static_cast<LONG>(end - GetTickCount()) > 0) Sleep(20);
  Line(std::string("window ") + (IsWindow(hwnd) ? "still there" : "gone"));
  LONG count = -1;
  Line("after get_accChildCount hr=" + Hex(object->get_accChildCount(&count)));
  BSTR name = nullptr;
  Line("after get_accName hr=" + Hex(object->get_accName(Child(CHILDID_SELF), &name)));
  SysFreeString(name);
}

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);  // "\n", not "\r\n"
  if (argc < 2) {
    std::fprintf(stderr, "usage: msaa_client COMMAND [ARGS]...\n");
    return 2;
  }
  CoInitialize(nullptr);
  const HWND hwnd = FindProgramWindow();
  if (!hwnd) {
    std::fprintf(stderr, "msaa_client: no window \"Tallyo_47\"; the top-level windows here:\n");
    EnumWindows(SayWindow, 0);
    return 1;
  }
  IAccessible* object = nullptr;
  const HRESULT hr = AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                reinterpret_cast<void**>(&object));
  if (FAILED(hr) || !object) {
    std::fprintf(stderr, "msaa_client: AccessibleObjectFromWindow failed: %s\n", Hex(hr).c_str());
    return 1;
  }
  auto number = [&](int i) { return i < argc ? std::atol(argv[i]) : 0L; };
  for (int i = 1; i < argc; ++i) {
    const std::string command = argv[i];
    if (command == "tree") {
      Tree(object);
    } else if (command == "hit") {
      VARIANT found;
      VariantInit(&found);
      const HRESULT answer = object->accHitTest(number(i + 1), number(i + 2), &found);
      Line("hit x=" + std::to_string(number(i + 1)) + " y=" + std::to_string(number(i + 2)) + " hr=" + Hex(answer) +
           " " + Describe(found));
      VariantClear(&found);
      i += 2;
    } else if (command == "focus") {
      VARIANT focus;
      VariantInit(&focus);
      const HRESULT answer = object->get_accFocus(&focus);
      Line("focus hr=" + Hex(answer) + " " + Describe(focus));
      VariantClear(&focus);
    } else if (command == "describe") {
      BSTR description = nullptr;
      const HRESULT answer = object->get_accDescription(Child(CHILDID_SELF), &description);
      Line("describe hr=" + Hex(answer) + " description=" + Utf8(description));
      SysFreeString(description);
    } else if (command == "do") {
      Line("do id=" + std::to_string(number(i + 1)) + " hr=" + Hex(object->accDoDefaultAction(Child(number(i + 1)))));
      ++i;
    } else if (command == "select") {
      Line("select id=" + std::to_string(number(i + 1)) +
           " hr=" + Hex(object->accSelect(SELFLAG_TAKEFOCUS, Child(number(i + 1)))));
      ++i;
    } else if (command == "nav") {
      VARIANT end;
      VariantInit(&end);
      const HRESULT answer = object->accNavigate(number(i + 1), Child(number(i + 2)), &end);
      Line("nav dir=" + std::to_string(number(i + 1)) + " from=" + std::to_string(number(i + 2)) +
           " hr=" + Hex(answer) + " " + Describe(end));
      VariantClear(&end);
      i += 2;
    } else if (command == "bad") {
      Bad(object, number(i + 1));
      ++i;
    } else if (command == "listen") {
      Listen(hwnd, static_cast<int>(number(i + 1)), static_cast<DWORD>(number(i + 2)));
      i += 2;
    } else if (command == "hold") {
      Hold(object, hwnd, static_cast<DWORD>(number(i + 1)));
      ++i;
    } else {
      std::fprintf(stderr, "msaa_client: unknown command %s\n", command.c_str());
      return 2;
    }
  }
  object->Release();
  CoUninitialize();
  return 0;
}
