// The registry's list of listeners, read without trusting it: a signature other than the two the
// registry has used, or a field that is not a string, ends the reading with "none listens".
#include "AtkListeners.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace atk {
namespace {

constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kRegistryPath = "/org/a11y/atspi/registry";

// The next ':'-separated part of `rest`, taken off it.
std::string_view TakePart(std::string_view& rest) {
  const std::size_t colon = rest.find(':');
  const std::string_view part = rest.substr(0, colon);
  rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
  return part;
}

// The registry keeps names as "Window:Activate:" (capitals, no hyphens), clients register them as
// "window:activate": compared as the same.
std::string Plain(std::string_view name) {
  std::string plain;
  for (const char c : name)
    if (c != '-') plain += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return plain;
}

}  // namespace

bool HearsWindowActivation(const char* event) {
  if (!event) return false;
  const std::string plain = Plain(event);
  std::string_view registered = plain, wanted = "window:activate";
  // The bridge's own rule: the registered parts are compared in order up to the first empty one.
  for (int i = 0; i < 3; ++i) {
    const std::string_view part = TakePart(registered), own = TakePart(wanted);
    if (part.empty()) return true;
    if (part != own) return false;
  }
  return true;
}

bool ListsWindowListener(DBusMessage* reply) {
  if (!reply || dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN) return false;
  const char* signature = dbus_message_get_signature(reply);
  if (!signature || (std::strcmp(signature, "a(ss)") != 0 && std::strcmp(signature, "a(ssas)") != 0))
    return false;
  DBusMessageIter iter, listeners;
  dbus_message_iter_init(reply, &iter);
  dbus_message_iter_recurse(&iter, &listeners);
  for (; dbus_message_iter_get_arg_type(&listeners) == DBUS_TYPE_STRUCT; dbus_message_iter_next(&listeners)) {
    DBusMessageIter fields;
    dbus_message_iter_recurse(&listeners, &fields);
    if (!dbus_message_iter_next(&fields) || dbus_message_iter_get_arg_type(&fields) != DBUS_TYPE_STRING)
      continue;
    const char* event = nullptr;
    dbus_message_iter_get_basic(&fields, &event);
    if (HearsWindowActivation(event)) return true;
  }
  return false;
}

void AskWhetherReadersListen(DBusConnection* bus, std::function<void()> listening) {
  DBusMessage* question =
      dbus_message_new_method_call(kRegistry, kRegistryPath, kRegistry, "GetRegisteredEvents");
  if (!question) return;
  DBusPendingCall* pending = nullptr;
  const bool sent = dbus_connection_send_with_reply(bus, question, &pending, DBUS_TIMEOUT_USE_DEFAULT);
  dbus_message_unref(question);
  if (!sent || !pending) return;
  auto* callback = new std::function<void()>(std::move(listening));
  dbus_pending_call_set_notify(
      pending,
      [](DBusPendingCall* call, void* data) {
        DBusMessage* reply = dbus_pending_call_steal_reply(call);
        if (ListsWindowListener(reply)) (*static_cast<std::function<void()>*>(data))();
        if (reply) dbus_message_unref(reply);
      },
      callback, [](void* data) { delete static_cast<std::function<void()>*>(data); });
  dbus_pending_call_unref(pending);
}

}  // namespace atk
