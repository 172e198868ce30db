#pragma once

#include <vector>

namespace nubo {

class Ref;

// Holds the creation reference of objects made with the create pattern until the end of the
// frame, so that a freshly created node survives until something retains it.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    // Whatever is still waiting at exit is released, so nothing made in the last frame leaks.
    ~AutoreleasePool() { drain(); }

    void add(Ref* object);
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    bool draining_ = false;
};

}  // namespace nubo
