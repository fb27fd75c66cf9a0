// The session bus's signal for org.a11y.Bus read defensively: arguments that are not three
// strings are no change; a disconnected session bus simply stops telling.
#include "AtkBusWatch.h"

#include <atspi/atspi.h>

#include <cstring>
#include <utility>

namespace atk {
namespace {

constexpr const char* kName = "org.a11y.Bus";
constexpr const char* kOwnerChanged =
    "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',member='NameOwnerChanged',"
    "arg0='org.a11y.Bus'";
constexpr int kAnswerMs = 5000;

}  // namespace

std::unique_ptr<BusWatch> BusWatch::Open() {
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* session = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  dbus_error_free(&error);
  if (!session) return nullptr;
  dbus_connection_set_exit_on_disconnect(session, FALSE);
  return std::unique_ptr<BusWatch>(new BusWatch(session));
}

BusWatch::~BusWatch() {
  if (tell_) g_source_remove(tell_);
  if (changed_) dbus_connection_remove_filter(session_, &BusWatch::Filter, this);
  dbus_connection_close(session_);
  dbus_connection_unref(session_);
}

bool BusWatch::AccessibilityBusRuns() {
  DBusError error;
  dbus_error_init(&error);
  const bool runs = dbus_bus_name_has_owner(session_, kName, &error);
  dbus_error_free(&error);
  return runs;
}

void BusWatch::Watch(std::function<void(bool owned)> changed) {
  changed_ = std::move(changed);
  dbus_connection_add_filter(session_, &BusWatch::Filter, this, nullptr);
  dbus_bus_add_match(session_, kOwnerChanged, nullptr);  // unchecked: no answer waited for
  atspi_dbus_connection_setup_with_g_main(session_, nullptr);
}

DBusHandlerResult BusWatch::Filter(DBusConnection*, DBusMessage* message, void* self) {
  auto* watch = static_cast<BusWatch*>(self);
  if (!dbus_message_is_signal(message, DBUS_INTERFACE_DBUS, "NameOwnerChanged"))
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  const char *name = nullptr, *old = nullptr, *now = nullptr;
  if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &old,
                             DBUS_TYPE_STRING, &now, DBUS_TYPE_INVALID) ||
      std::strcmp(name, kName) != 0)
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  watch->owned_ = *now != '\0';
  // Told once the dispatch is over, and once for changes that come together.
  if (!watch->tell_) watch->tell_ = g_idle_add(&BusWatch::Tell, watch);
  return DBUS_HANDLER_RESULT_HANDLED;
}

gboolean BusWatch::Tell(gpointer self) {
  auto* watch = static_cast<BusWatch*>(self);
  watch->tell_ = 0;
  watch->changed_(watch->owned_);
  return G_SOURCE_REMOVE;
}

bool BusWatch::AnswersWithAnAddress() {
  DBusMessage* question = dbus_message_new_method_call(kName, "/org/a11y/bus", kName, "GetAddress");
  if (!question) return false;
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(session_, question, kAnswerMs, &error);
  dbus_message_unref(question);
  const char* address = nullptr;
  const bool answered = reply &&
                        dbus_message_get_args(reply, &error, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID) &&
                        *address;
  DBusAddressEntry** entries = nullptr;
  int count = 0;
  const bool parsed = answered && dbus_parse_address(address, &entries, &count, &error) && count > 0;
  if (entries) dbus_address_entries_free(entries);
  if (reply) dbus_message_unref(reply);
  dbus_error_free(&error);
  return parsed;
}

}  // namespace atk
