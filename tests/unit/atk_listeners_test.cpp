// The registry's list of listeners as the bridge reads it when it joins: which events a reader
// that hears the window's activation registered, and answers that list nobody (errors, other
// signatures, fields of other types).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "AtkListeners.h"

namespace {

TEST(AtkListeners, AnEventNamesTheActivationAsFarAsItGoes) {
  const std::vector<std::pair<const char*, bool>> cases{{"window:activate", true},
                                                        {"Window:Activate:", true},
                                                        {"window:", true},
                                                        {"window", true},
                                                        {"", true},
                                                        {"window:activate:extra", false},
                                                        {"window:deactivate", false},
                                                        {"object:state-changed:focused", false},
                                                        {"Object:StateChanged:Focused", false},
                                                        {"windows:activate", false},
                                                        {"win", false}};
  for (const auto& [event, hears] : cases) EXPECT_EQ(atk::HearsWindowActivation(event), hears) << event;
  EXPECT_FALSE(atk::HearsWindowActivation(nullptr));
}

// A method return whose body `fill` appends.
template <typename Fill>
DBusMessage* Reply(Fill fill) {
  DBusMessage* reply = dbus_message_new(DBUS_MESSAGE_TYPE_METHOD_RETURN);
  DBusMessageIter iter;
  dbus_message_iter_init_append(reply, &iter);
  fill(iter);
  return reply;
}

// The registry's answer: (bus name, event) for each listener, with an array of properties where
// `properties` says so.
DBusMessage* Listeners(const std::vector<const char*>& events, bool properties) {
  return Reply([&](DBusMessageIter& iter) {
    DBusMessageIter array, entry, props;
    dbus_message_iter_open_container(&iter, DBUS_TYPE_ARRAY, properties ? "(ssas)" : "(ss)", &array);
    for (const char* event : events) {
      const char* name = ":1.5";
      dbus_message_iter_open_container(&array, DBUS_TYPE_STRUCT, nullptr, &entry);
      dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &name);
      dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &event);
      if (properties) {
        dbus_message_iter_open_container(&entry, DBUS_TYPE_ARRAY, "s", &props);
        dbus_message_iter_close_container(&entry, &props);
      }
      dbus_message_iter_close_container(&array, &entry);
    }
    dbus_message_iter_close_container(&iter, &array);
  });
}

TEST(AtkListeners, TheRegistrysAnswerListsAWindowListenerOnlyWhereItHasOne) {
  struct Case {
    const char* what;
    DBusMessage* reply;
    bool lists;
  };
  const std::vector<Case> cases{
      {"Orca's", Listeners({"Object:StateChanged:Focused", "Window:Activate:"}, false), true},
      {"with properties", Listeners({"Window:Activate:"}, true), true},
      {"focus only", Listeners({"Object:StateChanged:Focused"}, true), false},
      {"nobody", Listeners({}, false), false},
      {"another signature", Reply([](DBusMessageIter& iter) {
         const char* event = "window:activate";
         dbus_message_iter_append_basic(&iter, DBUS_TYPE_STRING, &event);
       }),
       false},
      {"numbers for names", Reply([](DBusMessageIter& iter) {
         DBusMessageIter array, entry;
         dbus_message_iter_open_container(&iter, DBUS_TYPE_ARRAY, "(ii)", &array);
         dbus_message_iter_open_container(&array, DBUS_TYPE_STRUCT, nullptr, &entry);
         const dbus_int32_t n = 1;
         dbus_message_iter_append_basic(&entry, DBUS_TYPE_INT32, &n);
         dbus_message_iter_append_basic(&entry, DBUS_TYPE_INT32, &n);
         dbus_message_iter_close_container(&array, &entry);
         dbus_message_iter_close_container(&iter, &array);
       }),
       false},
      {"an empty body", Reply([](DBusMessageIter&) {}), false},
      {"an error", dbus_message_new(DBUS_MESSAGE_TYPE_ERROR), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(atk::ListsWindowListener(c.reply), c.lists) << c.what;
    dbus_message_unref(c.reply);
  }
  EXPECT_FALSE(atk::ListsWindowListener(nullptr));
}

}  // namespace
