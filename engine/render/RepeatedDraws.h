#pragma once

#include <unordered_set>

#include "engine/render/SurfaceCache.h"

namespace nubo {

// Which derived copies the frames ask for again. A copy pays off only for a draw that repeats
// (a background, a greyed button); a particle whose colour changes every frame, or a sprite
// sliding at a scale, would fill the caches with copies used once. A key counts as repeated
// when it was asked for earlier in this frame or in the one before.
class RepeatedDraws {
public:
    // Records the key for this frame and tells whether it had been asked for before.
    bool repeated(const SurfaceCache::Key& key);
    // This frame becomes the one before.
    void startFrame();

private:
    using KeySet = std::unordered_set<SurfaceCache::Key, SurfaceCache::KeyHash>;

    KeySet previous_;
    KeySet current_;
};

}  // namespace nubo
