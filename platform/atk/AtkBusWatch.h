// The session bus, where at-spi2-core's launcher owns the name org.a11y.Bus while the desktop's
// accessibility bus runs, watched for that name changing hands (a desktop's session services
// start a new launcher after a crash). No polling: the session bus's NameOwnerChanged signal,
// for that one name, wakes the bridge's thread.
#pragma once

#include <dbus/dbus.h>
#include <glib.h>

#include <functional>
#include <memory>

namespace atk {

class BusWatch {
 public:
  // A private connection to the session bus, or null where there is none.
  static std::unique_ptr<BusWatch> Open();
  ~BusWatch();
  BusWatch(const BusWatch&) = delete;
  BusWatch& operator=(const BusWatch&) = delete;

  // Asked without starting one: the session bus would start the launcher on a first question
  // to it, and a desktop that runs none would find one running because of us.
  bool AccessibilityBusRuns();

  // From now on `changed` runs on GLib's default main context, from an idle source, after the
  // name has changed hands one or more times: with whether someone owns it now.
  void Watch(std::function<void(bool owned)> changed);

  // Whether the name's owner answers with an address for the accessibility bus, asked as a
  // client would (which has a launcher started without --launch-immediately start its bus).
  bool AnswersWithAnAddress();

 private:
  explicit BusWatch(DBusConnection* session) : session_(session) {}
  static DBusHandlerResult Filter(DBusConnection*, DBusMessage* message, void* self);
  static gboolean Tell(gpointer self);

  DBusConnection* session_;
  std::function<void(bool owned)> changed_;
  bool owned_ = false;  // the latest the signal said
  guint tell_ = 0;      // the idle source that tells it
};

}  // namespace atk
