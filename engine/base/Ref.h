#pragma once

#include <memory>

namespace nubo {

// Intrusive reference counting. An object starts with one reference, owned by whoever created
// it; autorelease() hands that reference to the frame's pool, which drops it when drained.
// Weak handles share a small liveness cell that the destructor clears.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++references_; }
    void release();
    Ref* autorelease();
    int referenceCount() const { return references_; }

    // The cell that weak handles hold; it points at this object until the object dies.
    const std::shared_ptr<Ref*>& liveness();

protected:
    Ref() = default;
    virtual ~Ref();

private:
    int references_ = 1;
    std::shared_ptr<Ref*> liveness_;
};

// The create pattern: construct, init with the arguments, hand the reference to the pool.
// Returns nullptr (and destroys the object) when init fails.
template <class T, class... Args>
T* create(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace nubo
