#pragma once

#include "engine/base/Ref.h"
#include "engine/base/WeakPtr.h"

namespace nubo {

// The layers are process-wide singletons kept alive by the scene that holds them. The static
// slot is weak, so once that scene is gone the next getInstance() builds a fresh layer instead
// of handing out a dead one.
template <class T>
T* layerSingleton() {
    static WeakPtr<T> slot;
    if (T* layer = slot.get()) {
        return layer;
    }
    T* layer = create<T>();
    slot = layer;
    return layer;
}

}  // namespace nubo
