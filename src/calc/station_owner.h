// SPDX-License-Identifier: GPL-3.0-or-later
// StationOwner: the one place where my station lives while the program runs. The windows write
// into it from their fields and listen to it; each change that alters the station reaches every
// listener once, after the station and its margin offset are up to date. It checks no field and
// shows nothing: the fields' own rules stay with the windows.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "calc/station.h"

class StationOwner {
  public:
    using Listener = std::function<void()>;

    // Removes its listener when it goes; it must not outlive its owner.
    class Listening {
      public:
        Listening(StationOwner& owner, int id) : owner_(&owner), id_(id) {}
        ~Listening() { owner_->listeners_.erase(id_); }
        Listening(const Listening&) = delete;
        Listening& operator=(const Listening&) = delete;

      private:
        StationOwner* owner_;
        int id_;
    };

    explicit StationOwner(Station start = {});

    const Station& Get() const { return station_; }
    // The station's margin offset, worked out once per change.
    std::optional<int64_t> MarginOffset() const { return offset_; }

    // Replaces the station; the listeners hear of it when anything changed.
    void Set(Station station);
    // Changes the station through `change`, as Set does.
    void Change(const std::function<void(Station&)>& change);

    // `listener` runs after each change until the returned value goes.
    [[nodiscard]] Listening Listen(Listener listener);

  private:
    Station station_;
    std::optional<int64_t> offset_;
    std::map<int, Listener> listeners_;
    int nextId_ = 0;
};
