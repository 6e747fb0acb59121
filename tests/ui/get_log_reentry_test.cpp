// SPDX-License-Identifier: GPL-3.0-or-later
// "Get log" cannot be entered twice: while it waits, what reaches the window by paths that are no
// X input (a timer, an accessibility action) runs no handler and changes no value, and Escape
// still gives the wait up at once.
#include <gdk/gdkkeysyms.h>
#include <gmodule.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>

#include "main_window_fixture.h"
#include "support/net/fake_spot_server.h"
#include "support/net/spot_page.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Accessibility as a screen reader's desktop switches it on: GTK's own accessible objects, which
// carry the actions and values an assistive tool drives. Only objects made afterwards get them.
void LoadGail() {
    static GModule* gail = [] {
        GModule* module = g_module_open(LINKWISE_GAIL_MODULE, G_MODULE_BIND_LAZY);
        gpointer init = nullptr;
        if (module != nullptr && g_module_symbol(module, "gtk_module_init", &init)) {
            reinterpret_cast<void (*)(gint*, gchar***)>(init)(nullptr, nullptr);
        }
        return module;
    }();
    ASSERT_NE(gail, nullptr) << g_module_error();
}

void QueueEscape(GdkWindow* window) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.keyval = GDK_KEY_Escape;
    event->key.time = GDK_CURRENT_TIME;
    gdk_event_put(event);
    gdk_event_free(event);
}

class GetLogReentryTest : public MainWindowTest {
  protected:
    void SetUp() override {
        SetScreenDpi(96);
        LoadGail();
        Open(server.Database());
        // Far longer than any test: only Escape ends the wait in time.
        server.ReplySlowly(FakeSpotServer::Ok200(MakeSpotPage(3)), 20s);
        frm->Button1.Click();  // a result "Get log" clears and nothing may bring back
    }

    // Runs `during` in the main loop once the server has the request, so inside the wait.
    void DuringTheWait(std::function<void()> during) {
        during_ = std::move(during);
        server.OnRequest([this](const std::string&) {
            g_idle_add(
                [](gpointer self) -> gboolean {
                    static_cast<GetLogReentryTest*>(self)->during_();
                    return G_SOURCE_REMOVE;
                },
                this);
        });
    }

    // Clicks "Get log" and checks the wait ended at Escape, with nothing else changed.
    void ExpectOnlyEscapeCounted() {
        const int txPower = frm->SpinEdit2.Value();
        const std::string mode = frm->ComboBox1.Text();
        const auto start = Clock::now();
        frm->Button2.Click();
        // The server would answer only after 20 s.
        EXPECT_LT(Clock::now() - start, 5s);
        EXPECT_EQ(frm->Label13.Text(), "Get log cancelled");
        EXPECT_EQ(VisiblePictures(), "");
        EXPECT_EQ(frm->SpinEdit2.Value(), txPower);
        EXPECT_EQ(frm->State().TxPower, frm->SpinEdit2.Value());
        EXPECT_EQ(frm->ComboBox1.Text(), mode);
        EXPECT_EQ(server.Requests().size(), 1u);
    }

  public:
    GdkWindow* FormWindow() const { return gtk_widget_get_window(frm->Window.Handle()); }

  protected:
    AtkObject* Accessible(gtkpp::Widget& control) const {
        return gtk_widget_get_accessible(control.Handle());
    }

    FakeSpotServer server;
    std::function<void()> during_;
};

TEST_F(GetLogReentryTest, ATimerDuringTheWaitRunsNoHandlerAndChangesNoValue) {
    DuringTheWait([this] {
        QueueEscape(FormWindow());
        frm->Button2.Click();
        frm->Button1.Click();
        gtk_spin_button_spin(GTK_SPIN_BUTTON(frm->SpinEdit2.Handle()), GTK_SPIN_STEP_FORWARD, 0);
        frm->ComboBox1.SetItemIndex(3);
        frm->SynEdit2.AppendLine("2026-12-14 04:32;QQ1XYZ;14.097071;-20;QQ55;JO40;37;0;0");
        frm->SynEdit2.OnDoubleClick();
    });
    ExpectOnlyEscapeCounted();
}

TEST_F(GetLogReentryTest, AnAccessibilityActionDuringTheWaitRunsNoHandlerAndChangesNoValue) {
    DuringTheWait([this] {
        atk_action_do_action(ATK_ACTION(Accessible(frm->Button2)), 0);
        atk_action_do_action(ATK_ACTION(Accessible(frm->Button1)), 0);
        GValue value = G_VALUE_INIT;
        g_value_init(&value, G_TYPE_DOUBLE);
        g_value_set_double(&value, frm->SpinEdit2.Value() + 1);
        // GTK 2's accessible spin button offers only this older way to set a value.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        atk_value_set_current_value(ATK_VALUE(Accessible(frm->SpinEdit2)), &value);
        G_GNUC_END_IGNORE_DEPRECATIONS
        // The actions above run from idle callbacks of their own; Escape comes after them.
        g_idle_add(
            [](gpointer self) -> gboolean {
                QueueEscape(static_cast<GetLogReentryTest*>(self)->FormWindow());
                return G_SOURCE_REMOVE;
            },
            this);
    });
    ExpectOnlyEscapeCounted();
    // What a screen reader reads follows the label.
    EXPECT_STREQ(atk_object_get_name(Accessible(frm->Label13)), "Get log cancelled");
}

}  // namespace
