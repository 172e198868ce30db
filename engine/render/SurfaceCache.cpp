/*
 * Pairs a list of surfaces in order of use with a hash index of iterators into it, so finding,
 * refreshing and evicting need no scan. The list, the index and the byte total must change
 * together. An entry's one reference is released when the entry goes.
 */
#include "engine/render/SurfaceCache.h"

#include <cairo.h>

namespace nubo {

namespace {

std::size_t surfaceBytes(cairo_surface_t* surface) {
    return static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
           static_cast<std::size_t>(cairo_image_surface_get_height(surface));
}

}  // namespace

std::size_t SurfaceCache::KeyHash::operator()(const Key& key) const {
    // FNV-1a over the words, mixed so that keys differing in one bit spread.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::uint64_t word : key) {
        hash ^= word + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
        hash *= 0x100000001b3ull;
    }
    return static_cast<std::size_t>(hash);
}

SurfaceCache::~SurfaceCache() {
    clear();
}

cairo_surface_t* SurfaceCache::find(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) {
        return nullptr;
    }
    // Splicing relinks the node without copying it, so the iterator held in the index stays valid.
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->surface;
}

bool SurfaceCache::insert(const Key& key, cairo_surface_t* surface) {
    const std::size_t bytes = surfaceBytes(surface);
    if (bytes > maxBytes_) {
        return false;
    }
    if (auto it = index_.find(key); it != index_.end()) {
        bytes_ -= it->second->bytes;
        cairo_surface_destroy(it->second->surface);
        entries_.erase(it->second);
        index_.erase(it);
    }
    // Ends at the latest with an empty list, as the surface alone fits. With a budget of 100 and
    // 60 held, adding 50 evicts until at most 50 remain.
    while (bytes_ + bytes > maxBytes_) {
        evictOldest();
    }
    entries_.push_front({key, surface, bytes});
    index_[key] = entries_.begin();
    bytes_ += bytes;
    return true;
}

void SurfaceCache::evictOldest() {
    Entry& oldest = entries_.back();
    bytes_ -= oldest.bytes;
    cairo_surface_destroy(oldest.surface);
    // Must come before pop_back, which destroys the key this refers to.
    index_.erase(oldest.key);
    entries_.pop_back();
}

void SurfaceCache::clear() {
    for (Entry& entry : entries_) {
        cairo_surface_destroy(entry.surface);
    }
    entries_.clear();
    index_.clear();
    bytes_ = 0;
}

}  // namespace nubo
