#pragma once

#include "engine/scene/Node.h"

namespace nubo {

// A full-window container placed at the origin.
class Layer : public Node {
public:
    static Layer* create() { return nubo::create<Layer>(); }
    bool init() override;
};

}  // namespace nubo
