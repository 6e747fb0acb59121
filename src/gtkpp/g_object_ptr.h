// SPDX-License-Identifier: GPL-3.0-or-later
// GObjectPtr: owns one reference to a GObject (a builder, a pixbuf, a Pango
// layout, a text view kept alive) and drops it when it goes. It is the one
// way the GTK layer holds a GObject; C types that are no GObject (a cursor, a
// font description, a cairo context) keep their own free functions. It does
// not own widgets inside a window: the window's widget tree does.
#pragma once

#include <glib-object.h>

#include <utility>

namespace gtkpp {

template <typename T>
class GObjectPtr {
  public:
    GObjectPtr() = default;
    // Takes over a reference the caller already holds (a *_new() result).
    explicit GObjectPtr(T* object) : object_(object) {}
    // Adds a reference of its own to an object someone else owns.
    static GObjectPtr Ref(T* object) {
        g_object_ref(object);
        return GObjectPtr(object);
    }
    ~GObjectPtr() { Reset(); }
    GObjectPtr(const GObjectPtr&) = delete;
    GObjectPtr& operator=(const GObjectPtr&) = delete;
    GObjectPtr(GObjectPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    GObjectPtr& operator=(GObjectPtr&& other) noexcept {
        if (this != &other) {
            Reset();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }

    T* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

    void Reset() {
        if (object_) {
            g_object_unref(object_);
            object_ = nullptr;
        }
    }

  private:
    T* object_ = nullptr;
};

}  // namespace gtkpp
