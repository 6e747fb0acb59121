// SPDX-License-Identifier: GPL-3.0-or-later
// Starting dbusmock's notification daemon and reading back what it was sent.
#include "support/dbus/notification_service.h"

#include <gio/gio.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// Python starts in some 0.3 s here; a loaded CI machine under the sanitizers takes longer.
constexpr auto kStartLimit = std::chrono::seconds(60);

constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

// The string at `index` of a call's arguments (each a variant).
std::string ArgumentText(GVariant* arguments, gsize index) {
    GVariant* boxed = g_variant_get_child_value(arguments, index);
    GVariant* value = g_variant_get_variant(boxed);
    std::string text =
        g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)
            ? g_variant_get_string(value, nullptr)
            : "(not a string: " + std::string(g_variant_get_type_string(value)) + ")";
    g_variant_unref(value);
    g_variant_unref(boxed);
    return text;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ReceivedNotification& notification) {
    return out << "{sender \"" << notification.sender << "\", summary \"" << notification.summary
               << "\", body \"" << notification.body << "\"}";
}

MockNotificationService::MockNotificationService(const PrivateSessionBus& bus) : bus_(bus) {
    const std::string log = bus.Folder() / "notifications.log";
    // The bus's address comes through the environment, which the bus has set.
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{LINKWISE_PYTHON3, "-m", "dbusmock", "--template",
                                 "notification_daemon"},
        log);
    const auto limit = std::chrono::steady_clock::now() + kStartLimit;
    while (!bus_.NameHasOwner(kName)) {
        if (!process_->Running() || std::chrono::steady_clock::now() > limit) {
            throw std::runtime_error("the notification service did not start:\n" +
                                     ReadTextFile(log));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

MockNotificationService::~MockNotificationService() = default;

std::vector<ReceivedNotification> MockNotificationService::Received() const {
    // Notify(app_name s, replaces_id u, app_icon s, summary s, body s, actions as, hints a{sv},
    // expire_timeout i), each call as its time and its arguments in variants.
    const VariantPtr reply = bus_.Call(kName, kPath, "org.freedesktop.DBus.Mock", "GetMethodCalls",
                                       g_variant_new("(s)", "Notify"), "(a(tav))");
    GVariant* calls = g_variant_get_child_value(reply.get(), 0);
    std::vector<ReceivedNotification> received;
    for (gsize i = 0; i < g_variant_n_children(calls); ++i) {
        GVariant* call = g_variant_get_child_value(calls, i);
        GVariant* arguments = g_variant_get_child_value(call, 1);
        received.push_back(
            {ArgumentText(arguments, 0), ArgumentText(arguments, 3), ArgumentText(arguments, 4)});
        g_variant_unref(arguments);
        g_variant_unref(call);
    }
    g_variant_unref(calls);
    return received;
}
