/*
 * Deletes an object when its last reference goes, and clears the cell through which weak handles
 * learn of it.
 */
#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace nubo {

Ref::~Ref() {
    // Null when liveness() was never called, as the cell is made on first request.
    if (liveness_) {
        *liveness_ = nullptr;
    }
}

void Ref::release() {
    assert(references_ > 0);
    if (--references_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

const std::shared_ptr<Ref*>& Ref::liveness() {
    if (!liveness_) {
        liveness_ = std::make_shared<Ref*>(this);
    }
    return liveness_;
}

}  // namespace nubo
