// SPDX-License-Identifier: GPL-3.0-or-later
// DesktopNotifier: one desktop notification at a time through libnotify, the failure as a value.
#pragma once

#include <optional>
#include <string>

namespace gtkpp {

// Sends notifications (a summary and a body) to the desktop's notification service, the one on the
// session D-Bus, under the program's name. libnotify is set up on the first notification, not
// before (a program that never notifies never asks the bus), and let go again by the destructor.
// A notification that does not go out comes back as the reason, in the words GLib or libnotify
// give; nothing is thrown and nothing is shown. It does not decide what to notify or when, nor
// retry, queue or remember a failure: each call tries afresh, so a service that starts later is
// found. libnotify keeps one set-up per process: one notifier lives at a time.
class DesktopNotifier {
  public:
    // `programName` is what the service shows as the notifications' sender.
    explicit DesktopNotifier(std::string programName);
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Sends one notification and waits for the service to take it: nothing when it did, otherwise
    // why not ("The name org.freedesktop.Notifications was not provided by any .service files"
    // when no service runs on the bus). Both texts are UTF-8; a service that reads markup in the
    // body reads it there, so a body meant as plain text holds no '<' or '&'. A service that does
    // not answer holds the caller for D-Bus's time limit of some 25 seconds.
    [[nodiscard]] std::optional<std::string> Send(const std::string& summary,
                                                  const std::string& body);

  private:
    std::string programName_;
    bool setUp_ = false;  // libnotify was set up by this notifier, which lets it go
};

}  // namespace gtkpp
