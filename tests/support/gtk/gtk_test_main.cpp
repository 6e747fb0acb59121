// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry for suites that drive real GTK widgets: starts GTK on the display
// (Xvfb under `make test`) before GoogleTest runs.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>

namespace {

bool OnlyListing(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Listing the tests (CTest does it to find them) needs no display; look
    // before GoogleTest takes its own flags out of the arguments.
    const bool onlyListing = OnlyListing(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    if (onlyListing) {
        return RUN_ALL_TESTS();
    }
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "cannot open a display: run under xvfb-run\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
