// SPDX-License-Identifier: GPL-3.0-or-later
// MainLoopWait: the window's main loop as the EventLoop a download waits in. While it waits the
// window is drawn and answers the window manager (its liveness ping included), and X input does
// not reach a control: Escape gives the wait up, closing the window gives it up and ends the
// program as closing always does, and every other key, click or pointer move is dropped, not
// queued. Whatever arrives by other paths (timers, accessibility actions) still runs: keeping the
// window's handlers out of a wait is the window's own job. It starts no thread and runs nothing of
// the download itself.
#pragma once

#include <map>
#include <optional>

#include "net/event_loop.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GMainLoop GMainLoop;
typedef union _GdkEvent GdkEvent;

class MainLoopWait final : public EventLoop {
  public:
    // `window` is the top-level window whose close ends the program.
    explicit MainLoopWait(GtkWidget* window);
    ~MainLoopWait() override;
    MainLoopWait(const MainLoopWait&) = delete;
    MainLoopWait& operator=(const MainLoopWait&) = delete;

    void WatchSocket(int fd, bool read, bool write) override;
    void SetTimer(std::optional<std::chrono::milliseconds> delay) override;
    bool Run(Client& client) override;
    void Stop() override;

  private:
    struct Watch {
        unsigned source;
        bool read;
        bool write;
    };
    struct Callbacks;

    void GiveUp();
    void RemoveSources();

    GtkWidget* window_;
    std::map<int, Watch> watches_;
    unsigned timer_ = 0;
    GMainLoop* loop_ = nullptr;
    Client* client_ = nullptr;
    bool stopped_ = false;
    bool gaveUp_ = false;
    // The wait this one runs inside, whose event handler comes back when this one ends.
    MainLoopWait* outer_ = nullptr;
};
