#pragma once

#include "engine/scene/Node.h"

namespace nubo {

// The root of the drawn tree; it covers the window.
class Scene : public Node {
public:
    static Scene* create() { return nubo::create<Scene>(); }
    bool init() override;
};

}  // namespace nubo
