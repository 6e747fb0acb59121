// SPDX-License-Identifier: GPL-3.0-or-later
// The peak resident memory of this process, as the kernel counts it (VmHWM).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

inline long PeakResidentKiB() {
    FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    long kib = -1;
    while (status && std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            kib = std::strtol(line + 6, nullptr, 10);
        }
    }
    if (status) {
        std::fclose(status);
    }
    return kib;
}
