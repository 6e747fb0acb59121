// SPDX-License-Identifier: GPL-3.0-or-later
// A fake spot database in a child process, for benchmarks that time the window: serving the page
// then takes nothing from the measured process's thread, and the page the server holds does not
// count in its memory.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/support/net/fake_spot_server.h"

// Serves the page `makePage()` returns (made in the child) until this process ends; returns the
// port. The pipe to the child stays open for the life of this process; its end stops the child.
template <typename MakePage>
int ServeSpotPageInChild(MakePage makePage) {
    int toParent[2];
    int fromParent[2];
    if (pipe(toParent) != 0 || pipe(fromParent) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    if (fork() == 0) {
        close(toParent[0]);
        close(fromParent[1]);
        const std::string page = makePage();
        FakeSpotServer server;
        server.Reply(FakeSpotServer::Ok200(page));
        const int port = server.Port();
        if (write(toParent[1], &port, sizeof port) != sizeof port) {
            _exit(1);
        }
        char byte;
        while (read(fromParent[0], &byte, 1) > 0) {
        }
        _exit(0);
    }
    close(toParent[1]);
    close(fromParent[0]);
    int port = 0;
    if (read(toParent[0], &port, sizeof port) != sizeof port) {
        std::fprintf(stderr, "the server did not start\n");
        std::exit(1);
    }
    return port;
}
