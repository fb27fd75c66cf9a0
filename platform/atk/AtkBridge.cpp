// The bridge's thread: it owns GLib's default main context, to which ATK's bridge attaches its
// connection to the accessibility bus, and with it every ATK object. Other threads leave what is
// new in a shared slot and attach an idle source to that context, which wakes it; nothing polls.
// Where the desktop's accessibility bus is restarted, the bridge leaves the old one and joins the
// new, the whole tree with it.
#include "AtkBridge.h"

#include <atk-bridge.h>
#include <atspi/atspi.h>
#include <dbus/dbus.h>
#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "AtkBusWatch.h"
#include "AtkListeners.h"
#include "AtkObjects.h"

namespace atk {

struct Bridge::Shared {
  Requests requests;
  std::thread thread;
  GMainLoop* loop = nullptr;  // the thread's, while it runs

  std::mutex mutex;  // guards what follows
  std::optional<Board> board;
  std::vector<int> focusesPassed;  // where the focus went in trees replaced before they were told
  std::optional<AtkRectangle> clientArea;
  std::optional<bool> active;
  bool quit = false;
  bool applyAttached = false;  // an idle source will take what is new
  bool ended = false;          // the thread has left its loop, or never entered it
  bool finished = false;       // the thread is done with the bus and GLib
  std::condition_variable finishedChanged;

  // On any thread, with the mutex held: has the bridge's thread take what is new.
  void Wake();
  // On the bridge's thread.
  void Run();
  static gboolean Apply(gpointer self);
  bool Join(Objects& objects);
  void Leave();
  void Rejoin(Objects& objects, BusWatch& session, bool owned);
  bool joined = false;
};

namespace {

AtkObject* RootOfApplication() {
  Objects* objects = Objects::Current();
  return objects ? objects->Root() : nullptr;
}

const gchar* ToolkitName() { return "Tallyo_47"; }
const gchar* ToolkitVersion() { return "1"; }

// The bridge listens to ATK's signals, through our AtkUtil class, only while it knows of a
// reader's listeners; the window's activation is among them. ATK's own way of adding and removing
// listeners is kept, and watched.
constexpr const char* kWindowActivation = "Atk:AtkWindow:activate";
guint (*atkAddListener)(GSignalEmissionHook, const gchar*) = nullptr;
void (*atkRemoveListener)(guint) = nullptr;
guint windowListener = 0;  // the bridge's listener for the activation, while it has one

guint AddListener(GSignalEmissionHook hook, const gchar* event) {
  const guint id = atkAddListener ? atkAddListener(hook, event) : 0;
  if (id && event && std::strcmp(event, kWindowActivation) == 0) {
    windowListener = id;
    if (Objects* objects = Objects::Current()) objects->WindowEventsForwarded(true);
  }
  return id;
}

void RemoveListener(guint id) {
  if (atkRemoveListener) atkRemoveListener(id);
  if (id && id == windowListener) {
    windowListener = 0;
    if (Objects* objects = Objects::Current()) objects->WindowEventsForwarded(false);
  }
}

// ATK asks its AtkUtil class for the application: ours is answered from the live objects.
void AnswerAsTheToolkit() {
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->get_root = RootOfApplication;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;
  if (util->add_global_event_listener != AddListener) {
    atkAddListener = util->add_global_event_listener;
    atkRemoveListener = util->remove_global_event_listener;
    util->add_global_event_listener = AddListener;
    util->remove_global_event_listener = RemoveListener;
  }
  // Kept: the class must outlive every call made through it.
}

bool BusAddressGiven() {
  const char* address = std::getenv("AT_SPI_BUS_ADDRESS");
  return address && *address;
}

// The bridge's complaint that no accessibility bus is to be had is the usual case on a desktop
// without one; the program says nothing of it, as it did before it had a bridge.
void QuietAboutAMissingBus(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

}  // namespace

void Bridge::Shared::Wake() {
  if (applyAttached || ended) return;
  applyAttached = true;
  GSource* source = g_idle_source_new();
  g_source_set_callback(source, &Shared::Apply, this, nullptr);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

gboolean Bridge::Shared::Apply(gpointer self) {
  auto* shared = static_cast<Shared*>(self);
  std::optional<Board> board;
  std::vector<int> focusesPassed;  // where the focus went in trees replaced before they were told
  std::optional<AtkRectangle> clientArea;
  std::optional<bool> active;
  bool quit = false;
  {
    const std::lock_guard<std::mutex> lock(shared->mutex);
    shared->applyAttached = false;
    board = std::exchange(shared->board, std::nullopt);
    focusesPassed.swap(shared->focusesPassed);
    clientArea = std::exchange(shared->clientArea, std::nullopt);
    active = std::exchange(shared->active, std::nullopt);
    quit = shared->quit;
  }
  Objects* objects = Objects::Current();
  if (quit || !objects) {
    if (shared->loop) g_main_loop_quit(shared->loop);
    return G_SOURCE_REMOVE;
  }
  if (clientArea) objects->SetClientArea(clientArea->x, clientArea->y, clientArea->width, clientArea->height);
  for (const int focused : focusesPassed) objects->PassFocus(focused);
  if (board) objects->SetBoard(std::move(*board));
  if (active) objects->SetActive(*active);
  return G_SOURCE_REMOVE;
}

// Joins the accessibility bus with the whole tree. The bridge reports success whether or not
// there is a bus, so the bus is looked for first (through the same call the bridge makes, which
// keeps the connection for it). The registry is asked at once who listens, so that the window's
// activation, if it was told before the bridge passes such things on, is told again.
bool Bridge::Shared::Join(Objects& objects) {
  objects.Joined();
  DBusConnection* bus = atspi_get_a11y_bus();
  if (!bus || atk_bridge_adaptor_init(nullptr, nullptr) != 0) return false;
  joined = true;
  AskWhetherReadersListen(bus, [] {
    if (Objects* current = Objects::Current()) current->ReaderWasListening();
  });
  return true;
}

void Bridge::Shared::Leave() {
  if (joined) atk_bridge_adaptor_cleanup();
  joined = false;
}

// The old bus is gone or going; a new one is joined once its launcher says where it is. A bus
// that cannot be joined leaves the program as it is without one, with one line said once.
void Bridge::Shared::Rejoin(Objects& objects, BusWatch& session, bool owned) {
  Leave();
  if (!owned) return;
  if (session.AnswersWithAnAddress() && Join(objects)) return;
  Leave();
  static bool said = false;
  if (!std::exchange(said, true))
    std::fprintf(stderr, "Tallyo_47: the new accessibility bus could not be joined; screen readers will not "
                         "find the window\n");
}

void Bridge::Shared::Run() {
  pthread_setname_np(pthread_self(), "accessibility");
  GMainContext* context = g_main_context_default();
  g_main_context_acquire(context);  // ours alone from here
  const guint quietDbind = g_log_set_handler("dbind", G_LOG_LEVEL_WARNING, QuietAboutAMissingBus, nullptr);
  AnswerAsTheToolkit();
  {
    Objects objects(requests);
    // A bus given by address is followed as it is; the desktop's is found, and watched, on the
    // session bus.
    const bool given = BusAddressGiven();
    std::unique_ptr<BusWatch> session = given ? nullptr : BusWatch::Open();
    // Without an accessibility bus there is nobody to answer, now or later: the thread ends.
    if ((given || (session && session->AccessibilityBusRuns())) && Join(objects)) {
      if (session) session->Watch([&](bool owned) { Rejoin(objects, *session, owned); });
      bool stopped = false;
      {
        const std::lock_guard<std::mutex> lock(mutex);
        stopped = quit;  // asked to stop while the bridge was starting: a quit before the loop runs is lost
        if (!stopped) loop = g_main_loop_new(context, FALSE);
      }
      if (!stopped) g_main_loop_run(loop);
    }
    {
      const std::lock_guard<std::mutex> lock(mutex);
      ended = true;
    }
    session.reset();
    Leave();
    if (loop) g_main_loop_unref(loop);
    loop = nullptr;
  }
  g_log_remove_handler("dbind", quietDbind);
  g_main_context_release(context);
  {
    const std::lock_guard<std::mutex> lock(mutex);
    finished = true;
  }
  finishedChanged.notify_all();
}

std::unique_ptr<Bridge> Bridge::Start(Requests requests) {
  if (const char* off = std::getenv("NO_AT_BRIDGE"); off && std::string(off) == "1") return nullptr;
  auto shared = std::make_shared<Shared>();
  shared->requests = std::move(requests);
  try {
    shared->thread = std::thread([shared] { shared->Run(); });
  } catch (const std::system_error&) {
    return nullptr;
  }
  return std::unique_ptr<Bridge>(new Bridge(std::move(shared)));
}

Bridge::Bridge(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

Bridge::~Bridge() {
  // Leaving the bus takes a moment; a call into a bus that does not answer (a hung desktop bus,
  // dbus-launch stuck behind a busy display) waits libdbus's 25 s, and the window, closed, would
  // stay on the screen all that time.
  constexpr std::chrono::seconds kStopWait{2};
  std::unique_lock<std::mutex> lock(shared_->mutex);
  shared_->quit = true;
  shared_->Wake();
  const bool finished = shared_->finishedChanged.wait_for(lock, kStopWait, [&] { return shared_->finished; });
  lock.unlock();
  if (finished) {
    shared_->thread.join();
  } else {
    shared_->thread.detach();  // it stops at its next look at quit, or ends with the program
  }
}

void Bridge::SetTree(const backend::AccessibleTree& tree) {
  {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->ended) return;  // no bus: nobody to tell
  }
  Board board = BoardOf(tree);  // converted here, so the lock is held only to hand it over
  const std::lock_guard<std::mutex> lock(shared_->mutex);
  // Keys pressed faster than the bridge's thread takes the trees still move the reader's focus
  // through every tile they reached, as far back as a reader could follow.
  constexpr std::size_t kFocusesKept = 64;
  if (shared_->board && shared_->board->focused != board.focused) {
    if (shared_->focusesPassed.size() == kFocusesKept) shared_->focusesPassed.erase(shared_->focusesPassed.begin());
    shared_->focusesPassed.push_back(shared_->board->focused);
  }
  shared_->board = std::move(board);
  shared_->Wake();
}

void Bridge::SetClientArea(int screenX, int screenY, int width, int height) {
  const std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->clientArea = AtkRectangle{screenX, screenY, width, height};
  shared_->Wake();
}

void Bridge::SetActive(bool active) {
  const std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->active = active;
  shared_->Wake();
}

}  // namespace atk
