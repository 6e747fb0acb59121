// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting for a download in the window's main loop, with the window's input held off.
#include "ui/main_loop_wait.h"

#include <gdk/gdkkeysyms.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

namespace {

// Below drawing and window events: a server sending fast cannot keep the window from repainting
// or answering.
constexpr int kTransferPriority = G_PRIORITY_DEFAULT_IDLE;

// These key, button, pointer, scroll, proximity and drag-and-drop events are dropped during a
// wait, not queued.
bool IsInput(GdkEventType type) {
    switch (type) {
        case GDK_KEY_PRESS:
        case GDK_KEY_RELEASE:
        case GDK_BUTTON_PRESS:
        case GDK_2BUTTON_PRESS:
        case GDK_3BUTTON_PRESS:
        case GDK_BUTTON_RELEASE:
        case GDK_MOTION_NOTIFY:
        case GDK_SCROLL:
        case GDK_PROXIMITY_IN:
        case GDK_PROXIMITY_OUT:
        case GDK_DRAG_ENTER:
        case GDK_DRAG_LEAVE:
        case GDK_DRAG_MOTION:
        case GDK_DRAG_STATUS:
        case GDK_DROP_START:
        case GDK_DROP_FINISHED:
            return true;
        default:
            return false;
    }
}

// GTK's own handling of every event, as gtk_init installs it.
void DeliverToGtk(GdkEvent* event, gpointer) {
    // GDK is given this handler back when the outermost wait ends.
    gtk_main_do_event(event);
}

// The wait whose handler GDK has, if any. GDK cannot be asked for its handler, so the waits keep
// track of it themselves: outside any wait it is GTK's own.
MainLoopWait* innermostWait = nullptr;

}  // namespace

// The C callbacks GLib and GDK call; none of them can throw.
struct MainLoopWait::Callbacks {
    // An error, hang-up or invalid descriptor is reported as both readable and writable. The watch
    // returns CONTINUE, so it stays until WatchSocket or RemoveSources removes it.
    static gboolean Socket(gint fd, GIOCondition condition, gpointer self) {
        auto* wait = static_cast<MainLoopWait*>(self);
        const bool failed = (condition & (G_IO_ERR | G_IO_HUP | G_IO_NVAL)) != 0;
        if (wait->client_ != nullptr) {
            wait->client_->SocketReady(fd, failed || (condition & G_IO_IN) != 0,
                                       failed || (condition & G_IO_OUT) != 0);
        }
        return G_SOURCE_CONTINUE;
    }

    static gboolean Timer(gpointer self) {
        auto* wait = static_cast<MainLoopWait*>(self);
        // GLib destroys the timer once this returns REMOVE. timer_ is cleared first so that a
        // SetTimer called from TimerDue does not remove a source id that is already gone.
        wait->timer_ = 0;
        if (wait->client_ != nullptr) {
            wait->client_->TimerDue();
        }
        return G_SOURCE_REMOVE;
    }

    static void Event(GdkEvent* event, gpointer self) {
        auto* wait = static_cast<MainLoopWait*>(self);
        // Escape is checked before the input filter, which would otherwise drop it as a key press.
        if (event->type == GDK_KEY_PRESS && event->key.keyval == GDK_KEY_Escape) {
            wait->GiveUp();
            return;
        }
        if (IsInput(event->type)) {
            return;
        }
        // A delete of the program window gives up this wait and every outer one. The event then
        // still goes to GTK, so the window closes as it always does.
        if (event->type == GDK_DELETE &&
            event->any.window == gtk_widget_get_window(wait->window_)) {
            for (MainLoopWait* each = wait; each != nullptr; each = each->outer_) {
                each->GiveUp();
            }
        }
        gtk_main_do_event(event);
    }
};

MainLoopWait::MainLoopWait(GtkWidget* window) : window_(window) {}

// Removing the sources here keeps GLib from calling back into a destroyed wait.
MainLoopWait::~MainLoopWait() {
    RemoveSources();
}

// Asking for the same read and write flags changes nothing. Other flags replace the watch, and
// both false just removes it. For example, fd 7 watched for reading, then WatchSocket(7, false,
// true), drops the old source and adds one for OUT, ERR and HUP.
void MainLoopWait::WatchSocket(int fd, bool read, bool write) {
    const auto found = watches_.find(fd);
    if (found != watches_.end()) {
        if (found->second.read == read && found->second.write == write) {
            return;
        }
        g_source_remove(found->second.source);
        watches_.erase(found);
    }
    if (!read && !write) {
        return;
    }
    const auto condition = static_cast<GIOCondition>((read ? G_IO_IN : 0) | (write ? G_IO_OUT : 0) |
                                                     G_IO_ERR | G_IO_HUP);
    const guint source =
        g_unix_fd_add_full(kTransferPriority, fd, condition, Callbacks::Socket, this, nullptr);
    watches_.emplace(fd, Watch{source, read, write});
}

// A new delay replaces any pending timer; nullopt only cancels it.
void MainLoopWait::SetTimer(std::optional<std::chrono::milliseconds> delay) {
    if (timer_ != 0) {
        g_source_remove(timer_);
        timer_ = 0;
    }
    if (delay) {
        timer_ = g_timeout_add_full(kTransferPriority, static_cast<guint>(delay->count()),
                                    Callbacks::Timer, this, nullptr);
    }
}

// If Stop came before Run, stopped_ skips the loop, but the sources are still removed and the
// flags reset.
bool MainLoopWait::Run(Client& client) {
    client_ = &client;
    gaveUp_ = false;
    if (!stopped_) {
        loop_ = g_main_loop_new(nullptr, FALSE);
        // Waits nest: this one remembers the innermost wait and takes its place. Afterwards it
        // hands GDK back to the outer wait's handler, or to GTK's own outside any wait.
        outer_ = innermostWait;
        innermostWait = this;
        gdk_event_handler_set(Callbacks::Event, this, nullptr);
        g_main_loop_run(loop_);
        innermostWait = outer_;
        if (outer_ != nullptr) {
            gdk_event_handler_set(Callbacks::Event, outer_, nullptr);
        } else {
            gdk_event_handler_set(DeliverToGtk, nullptr, nullptr);
        }
        // outer_ is cleared so that a later delete chain starting from this wait stops here.
        outer_ = nullptr;
        g_main_loop_unref(loop_);
        loop_ = nullptr;
    }
    RemoveSources();
    client_ = nullptr;
    // Clearing stopped_ lets the same wait run again.
    stopped_ = false;
    return !gaveUp_;
}

void MainLoopWait::Stop() {
    stopped_ = true;
    // A Stop before the loop exists only marks stopped_, and Run then skips the loop.
    if (loop_ != nullptr) {
        g_main_loop_quit(loop_);
    }
}

void MainLoopWait::GiveUp() {
    gaveUp_ = true;
    Stop();
}

void MainLoopWait::RemoveSources() {
    for (const auto& [fd, watch] : watches_) {
        g_source_remove(watch.source);
    }
    watches_.clear();
    SetTimer(std::nullopt);
}
