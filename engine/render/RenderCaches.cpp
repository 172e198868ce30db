/*
 * Purging empties the three caches but leaves the object itself in place.
 */
#include "engine/render/RenderCaches.h"

#include "engine/scene/Director.h"

namespace nubo {

RenderCaches& RenderCaches::getInstance() {
    // Never deleted, so the purge handler's captured pointer stays valid.
    static RenderCaches* caches = new RenderCaches();
    return *caches;
}

RenderCaches::RenderCaches() {
    Director::getInstance().addPurgeHandler([this] { clear(); });
}

void RenderCaches::clear() {
    tinted_.clear();
    resampled_.clear();
    bordered_.clear();
}

}  // namespace nubo
