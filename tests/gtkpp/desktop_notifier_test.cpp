// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the desktop notifier against a real notification service on a private session bus, and
// against a bus without one.
#include "gtkpp/desktop_notifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/dbus/notification_service.h"
#include "support/dbus/session_bus.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::Optional;

constexpr const char* kSummary = "20m to JO: yes for PSK31";
constexpr const char* kBody =
    "20m 22 UTC, FN42 to JO: 11 spots, median margin 7 dB, 80% between 1 and 12 dB: yes";

TEST(DesktopNotifierTest, OneNotificationArrivesWithItsSenderSummaryAndBody) {
    PrivateSessionBus bus;
    MockNotificationService service(bus);
    gtkpp::DesktopNotifier notifier("Linkwise");
    EXPECT_EQ(notifier.Send(kSummary, kBody), std::nullopt);
    EXPECT_THAT(service.Received(), ElementsAre(ReceivedNotification{"Linkwise", kSummary, kBody}));
}

TEST(DesktopNotifierTest, WithoutAServiceOnTheBusSaysWhyInDBusWords) {
    PrivateSessionBus bus;
    gtkpp::DesktopNotifier notifier("Linkwise");
    const std::optional<std::string> failure = notifier.Send(kSummary, kBody);
    EXPECT_THAT(failure, Optional(HasSubstr("org.freedesktop.Notifications")));
    // D-Bus's error name is left out: the message says it in words.
    EXPECT_THAT(failure, Optional(Not(HasSubstr("GDBus.Error"))));
}

// The bus is there only to put the variable back as it was.
TEST(DesktopNotifierTest, WithoutASessionBusSaysWhy) {
    PrivateSessionBus bus;
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + bus.Folder() / "no-bus").c_str(), 1);
    gtkpp::DesktopNotifier notifier("Linkwise");
    EXPECT_THAT(notifier.Send(kSummary, kBody), Optional(HasSubstr("Could not connect")));
}

TEST(DesktopNotifierTest, AServiceThatStartsAfterAFailureIsFound) {
    PrivateSessionBus bus;
    gtkpp::DesktopNotifier notifier("Linkwise");
    ASSERT_NE(notifier.Send("first", "not shown"), std::nullopt);
    MockNotificationService service(bus);
    EXPECT_EQ(notifier.Send(kSummary, kBody), std::nullopt);
    EXPECT_THAT(service.Received(), ElementsAre(ReceivedNotification{"Linkwise", kSummary, kBody}));
}

// libnotify is set up once per process; a notifier that let it go leaves nothing behind, so the
// next one, on a bus of its own, is set up afresh and sends under its own name.
TEST(DesktopNotifierTest, ANotifierAfterAnotherUsesTheBusOfItsTime) {
    {
        PrivateSessionBus bus;
        MockNotificationService service(bus);
        gtkpp::DesktopNotifier notifier("First");
        ASSERT_EQ(notifier.Send("one", "1"), std::nullopt);
    }
    PrivateSessionBus bus;
    MockNotificationService service(bus);
    gtkpp::DesktopNotifier notifier("Second");
    EXPECT_EQ(notifier.Send("two", "2"), std::nullopt);
    EXPECT_THAT(service.Received(), ElementsAre(ReceivedNotification{"Second", "two", "2"}));
}

TEST(DesktopNotifierTest, TextThatIsNotUtf8IsRefusedBeforeTheBus) {
    PrivateSessionBus bus;
    MockNotificationService service(bus);
    gtkpp::DesktopNotifier notifier("Linkwise");
    EXPECT_THAT(notifier.Send("20m \xff", kBody), Optional(HasSubstr("UTF-8")));
    EXPECT_THAT(notifier.Send(kSummary, "\xc3("), Optional(HasSubstr("UTF-8")));
    EXPECT_THAT(service.Received(), ElementsAre());
}

}  // namespace
