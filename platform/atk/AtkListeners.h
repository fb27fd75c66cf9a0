// What at-spi2-core's registry says readers listen for, asked as the bridge joins the bus: a
// reader running then is one that waits for the window to be announced.
#pragma once

#include <dbus/dbus.h>

#include <functional>

namespace atk {

// Whether a reader listening for `event` ("class:major:minor", as registered) hears the
// window's activation: its parts, as far as it names them, are those of "window:activate".
bool HearsWindowActivation(const char* event);

// Whether the registry's answer to GetRegisteredEvents lists such a reader. Any other answer
// (an error, another signature) lists none.
bool ListsWindowListener(DBusMessage* reply);

// Asks the registry on `bus` and, on the thread that dispatches it, calls `listening` once if a
// reader listens for the window's activation. Nothing is called when it does not answer.
void AskWhetherReadersListen(DBusConnection* bus, std::function<void()> listening);

}  // namespace atk
