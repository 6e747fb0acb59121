// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and stopping a private D-Bus session bus for a test.
#include "support/dbus/session_bus.h"

#include <gio/gio.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

// A loaded CI machine may take a while; here the daemon takes connections after some 20 ms.
constexpr auto kStartLimit = std::chrono::seconds(30);

std::string ConfigXml(const std::string& socket) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:path=" +
           socket +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

GDBusConnection* Connect(const std::string& address) {
    return g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
}

}  // namespace

void VariantUnref::operator()(GVariant* value) const {
    g_variant_unref(value);
}

PrivateSessionBus::PrivateSessionBus() {
    const std::string socket = folder_ / "bus";
    address_ = "unix:path=" + socket;
    WriteTextFile(folder_ / "bus.conf", ConfigXml(socket));
    daemon_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{LINKWISE_DBUS_DAEMON, "--nofork", "--nopidfile",
                                 "--config-file=" + folder_ / "bus.conf"},
        folder_ / "daemon.log");
    const auto limit = std::chrono::steady_clock::now() + kStartLimit;
    while ((connection_ = Connect(address_)) == nullptr) {
        if (!daemon_->Running() || std::chrono::steady_clock::now() > limit) {
            throw std::runtime_error("dbus-daemon did not start:\n" +
                                     ReadTextFile(folder_ / "daemon.log"));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        addressBefore_ = before;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
}

PrivateSessionBus::~PrivateSessionBus() {
    // GDBus hands a connection's signals to the main loop, each holding the connection. A test
    // that runs no main loop leaves them waiting, and with them the process's shared connection,
    // past its last user: GLib would then hand that connection, closed with this bus, to the next
    // test's code, and end the process (exit-on-close) at its next main loop. Running them lets
    // the connection go with its last user, before this bus goes.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    addressBefore_ ? setenv("DBUS_SESSION_BUS_ADDRESS", addressBefore_->c_str(), 1)
                   : unsetenv("DBUS_SESSION_BUS_ADDRESS");
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
}

VariantPtr PrivateSessionBus::Call(const char* destination, const char* path, const char* interface,
                                   const char* method, GVariant* parameters,
                                   const char* replyType) const {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, destination, path, interface, method, parameters, G_VARIANT_TYPE(replyType),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, &error);
    if (reply == nullptr) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error(std::string(method) + " on the test's bus failed: " + message);
    }
    return VariantPtr(reply);
}

bool PrivateSessionBus::NameHasOwner(const char* name) const {
    const VariantPtr reply =
        Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
             "NameHasOwner", g_variant_new("(s)", name), "(b)");
    gboolean owned = FALSE;
    g_variant_get(reply.get(), "(b)", &owned);
    return owned;
}
