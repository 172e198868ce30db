#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

typedef struct _cairo_surface cairo_surface_t;

namespace nubo {

// Pixels derived from textures (tinted or resampled copies), kept up to a number of bytes in
// all. When a new copy does not fit, the least recently used ones go, one at a time, so memory
// stays flat and no single frame frees the whole cache.
class SurfaceCache {
public:
    // What a copy was made from and how; every word takes part in the lookup.
    using Key = std::array<std::uint64_t, 6>;

    explicit SurfaceCache(std::size_t maxBytes) : maxBytes_(maxBytes) {}
    ~SurfaceCache();
    SurfaceCache(const SurfaceCache&) = delete;
    SurfaceCache& operator=(const SurfaceCache&) = delete;

    // The copy kept under the key, now the most recently used; nullptr when there is none.
    cairo_surface_t* find(const Key& key);
    // Keeps the surface (the cache takes over the reference) and evicts the least recently
    // used copies until it fits. A surface larger than the whole budget is not kept and
    // returns false; the caller still owns it then.
    bool insert(const Key& key, cairo_surface_t* surface);
    void clear();

    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }

    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

private:
    struct Entry {
        Key key;
        cairo_surface_t* surface = nullptr;
        std::size_t bytes = 0;
    };

    void evictOldest();

    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    // Most recently used first.
    std::list<Entry> entries_;
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

}  // namespace nubo
