// SPDX-License-Identifier: GPL-3.0-or-later
// SilentResolver: a name server on loopback that takes queries and never answers, like a broken
// home router. While one lives, looking up a name under ".silent-resolver.test" in this process
// (libcurl's resolver thread included) sends a query to it and waits for the answer as long as
// the system resolver would, about 20 s; every other name is looked up as usual. The look-up is
// replaced in a test binary that exports its symbols (ENABLE_EXPORTS), so nothing of the program
// knows of it.
#pragma once

#include <chrono>

class SilentResolver {
  public:
    // A name only this resolver is asked about.
    static constexpr const char* kHost = "spots.silent-resolver.test";

    SilentResolver();
    ~SilentResolver();
    SilentResolver(const SilentResolver&) = delete;
    SilentResolver& operator=(const SilentResolver&) = delete;

  private:
    int socket_ = -1;
};

// SlowResolver: while one lives, looking up a name under ".slow-resolver.test" in this process
// answers 127.0.0.1, but only after the delay, like a name server far away. Replaced in the same
// way as SilentResolver's look-up.
class SlowResolver {
  public:
    static constexpr const char* kHost = "spots.slow-resolver.test";

    explicit SlowResolver(std::chrono::milliseconds delay);
    ~SlowResolver();
    SlowResolver(const SlowResolver&) = delete;
    SlowResolver& operator=(const SlowResolver&) = delete;
};
