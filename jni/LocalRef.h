#pragma once

#include <jni.h>

#include <utility>

namespace nubo {

// A JNI local reference deleted when it goes out of scope, so that a long native frame (a game
// frame making many host calls) never fills the machine's local reference table.
template <typename T>
class LocalRef {
public:
    LocalRef() = default;
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~LocalRef() { reset(); }
    LocalRef(LocalRef&& other) noexcept
        : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
    LocalRef& operator=(LocalRef&& other) noexcept {
        if (this != &other) {
            reset();
            env_ = other.env_;
            ref_ = std::exchange(other.ref_, nullptr);
        }
        return *this;
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    T get() const { return ref_; }
    // Gives the reference up without deleting it, for a native method that returns it.
    T release() { return std::exchange(ref_, nullptr); }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    void reset() {
        if (ref_) {
            env_->DeleteLocalRef(ref_);
            ref_ = nullptr;
        }
    }

    JNIEnv* env_ = nullptr;
    T ref_ = nullptr;
};

}  // namespace nubo
