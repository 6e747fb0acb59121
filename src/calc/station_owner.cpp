// SPDX-License-Identifier: GPL-3.0-or-later
// The station's owner: the change and its listeners.
#include "calc/station_owner.h"

#include <utility>
#include <vector>

StationOwner::StationOwner(Station start)
    : station_(std::move(start)), offset_(MarginOffsetOf(station_)) {}

void StationOwner::Set(Station station) {
    if (station == station_) {
        return;
    }
    station_ = std::move(station);
    offset_ = MarginOffsetOf(station_);
    // A listener may stop listening (a window that goes) while the others are told.
    std::vector<int> ids;
    for (const auto& [id, listener] : listeners_) {
        ids.push_back(id);
    }
    for (const int id : ids) {
        if (const auto found = listeners_.find(id); found != listeners_.end()) {
            found->second();
        }
    }
}

void StationOwner::Change(const std::function<void(Station&)>& change) {
    Station station = station_;
    change(station);
    Set(std::move(station));
}

StationOwner::Listening StationOwner::Listen(Listener listener) {
    const int id = nextId_++;
    listeners_.emplace(id, std::move(listener));
    return Listening(*this, id);
}
