#pragma once

#include "engine/base/Ref.h"
#include "engine/base/WeakPtr.h"

namespace nubo {

// A non-owning pointer to an interface such as a delegate or a data source. When the object
// behind the interface is reference counted (a view that implements it, as usual), the pointer
// reads as empty once that object is destroyed, so a widget that outlives its owner never calls
// into freed memory. Objects that are not reference counted must outlive the widget.
template <class T>
class WeakInterface {
public:
    WeakInterface() = default;
    WeakInterface(T* object) { reset(object); }

    void reset(T* object = nullptr) {
        object_ = object;
        Ref* counted = dynamic_cast<Ref*>(object);
        life_.reset(counted);
        guarded_ = counted != nullptr;
    }

    T* get() const { return guarded_ && !life_.get() ? nullptr : object_; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* object_ = nullptr;
    WeakPtr<Ref> life_;
    bool guarded_ = false;
};

}  // namespace nubo
