#pragma once

namespace nubo {

class Node;

// What draws a frame. The director hands it the running scene once per frame when attached.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void renderScene(Node& scene) = 0;
};

}  // namespace nubo
