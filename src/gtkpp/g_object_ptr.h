// GObjectPtr: owns one reference to a GObject (a builder, a pixbuf, a cursor)
// and drops it when it goes. It does not own widgets inside a window: the
// window's widget tree does.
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
