/*
 * Pairs a plain pointer with the object's shared liveness cell and consults the cell before giving
 * the pointer out.
 */
#pragma once

#include <memory>

#include "engine/base/Ref.h"

namespace nubo {

// A non-owning handle that reads as empty once its object is destroyed.
template <class T>
class WeakPtr {
public:
    WeakPtr() = default;
    WeakPtr(std::nullptr_t) {}
    WeakPtr(T* object) { reset(object); }

    WeakPtr& operator=(T* object) {
        reset(object);
        return *this;
    }

    void reset(T* object = nullptr) {
        object_ = object;
        if (object) {
            cell_ = static_cast<Ref*>(object)->liveness();
        } else {
            cell_.reset();
        }
    }

    // The handle shares ownership of the cell, so the cell can be read after the object is gone;
    // it then holds null and the stale `object_` is not returned.
    T* get() const { return cell_ && *cell_ ? object_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* object_ = nullptr;
    std::shared_ptr<Ref*> cell_;
};

}  // namespace nubo
