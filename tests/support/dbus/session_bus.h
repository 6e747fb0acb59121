// SPDX-License-Identifier: GPL-3.0-or-later
// A D-Bus session bus of a test's own, which the test process and the programs it starts use.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "support/clickhouse/child_process.h"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GVariant GVariant;

struct VariantUnref {
    void operator()(GVariant* value) const;
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

// Runs dbus-daemon on a socket in a scratch folder, with a configuration that lets anyone talk to
// anyone and names no services to start on demand, so only what the test starts is on it. For as
// long as it lives, DBUS_SESSION_BUS_ADDRESS points the test process (and whatever it starts) at
// it; the variable is as it was before once it is gone. The daemon is killed by the destructor,
// and by the system when the test process dies first. It starts no service of its own.
class PrivateSessionBus {
  public:
    // Starts the daemon and waits until it takes a connection; throws with its log when it does
    // not within the time limit.
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& Address() const { return address_; }
    const ScratchFolder& Folder() const { return folder_; }

    // Calls `method` of `destination` over a connection of the bus's own, not the process's
    // shared one; takes `parameters` (floating, may be null) and gives the reply, which must be
    // of `replyType`. Throws with D-Bus's message when the call fails.
    VariantPtr Call(const char* destination, const char* path, const char* interface,
                    const char* method, GVariant* parameters, const char* replyType) const;

    // True when some connection owns `name` on the bus.
    bool NameHasOwner(const char* name) const;

  private:
    ScratchFolder folder_{"linkwise-dbus"};
    std::string address_;
    std::optional<std::string> addressBefore_;
    std::unique_ptr<ChildProcess> daemon_;
    GDBusConnection* connection_ = nullptr;
};
