// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop notifications through libnotify, its set-up on the first one, its errors as text.
#include "gtkpp/desktop_notifier.h"

#include <gio/gio.h>
#include <libnotify/notify.h>

#include <utility>

#include "gtkpp/g_object_ptr.h"
#include "text/utf8.h"

namespace gtkpp {

DesktopNotifier::DesktopNotifier(std::string programName) : programName_(std::move(programName)) {}

DesktopNotifier::~DesktopNotifier() {
    // Also drops libnotify's hold on the session bus, so that a bus that goes away later (a test's
    // own) does not take the program with it.
    if (setUp_ && notify_is_initted()) {
        notify_uninit();
    }
}

std::optional<std::string> DesktopNotifier::Send(const std::string& summary,
                                                 const std::string& body) {
    if (!IsValidUtf8(summary) || !IsValidUtf8(body)) {
        return "the notification's text is not UTF-8";
    }
    if (!notify_is_initted()) {
        if (!notify_init(programName_.c_str())) {
            return "libnotify could not be set up";
        }
        setUp_ = true;
    }
    GObjectPtr<NotifyNotification> notification(
        notify_notification_new(summary.c_str(), body.c_str(), nullptr));
    GError* error = nullptr;
    if (notify_notification_show(notification.get(), &error)) {
        return std::nullopt;
    }
    if (error == nullptr) {
        return "the notification service did not take the notification";
    }
    // "GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: The name ..." says the same twice.
    g_dbus_error_strip_remote_error(error);
    std::string message = error->message;
    g_error_free(error);
    return message;
}

}  // namespace gtkpp
