/*
 * Two key sets trade places each frame, bounding the memory.
 */
#include "engine/render/RepeatedDraws.h"

namespace nubo {

bool RepeatedDraws::repeated(const SurfaceCache::Key& key) {
    bool before = previous_.contains(key);
    // Inserted even when already found, so the next frame sees it.
    bool inserted = current_.insert(key).second;
    return before || !inserted;
}

void RepeatedDraws::startFrame() {
    previous_.swap(current_);
    current_.clear();
}

}  // namespace nubo
