// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop notification service for tests: python3-dbusmock's notification daemon on a test's bus.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/clickhouse/child_process.h"
#include "support/dbus/session_bus.h"

// One Notify call the service received: the sender's name as libnotify gives it, the summary and
// the body.
struct ReceivedNotification {
    std::string sender;
    std::string summary;
    std::string body;
    bool operator==(const ReceivedNotification&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ReceivedNotification& notification);

// Runs dbusmock's notification_daemon template on `bus`: it owns org.freedesktop.Notifications
// and answers as the desktop's service does, showing nothing, and records each call. Killed by the
// destructor, and by the system when the test process dies first. It checks nothing itself.
class MockNotificationService {
  public:
    // Starts the service and waits until it owns its name on `bus`; throws with its log when it
    // does not within the time limit (python3-dbusmock missing, say).
    explicit MockNotificationService(const PrivateSessionBus& bus);
    ~MockNotificationService();
    MockNotificationService(const MockNotificationService&) = delete;
    MockNotificationService& operator=(const MockNotificationService&) = delete;

    // Every notification received so far, the oldest first.
    std::vector<ReceivedNotification> Received() const;

  private:
    const PrivateSessionBus& bus_;
    std::unique_ptr<ChildProcess> process_;
};
