#pragma once

#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace nubo {

// Shows a particle description on screen. Particles are born at the node's world position and
// then belong to the world: moving the node moves where new ones appear, not those already out.
// Each is drawn with the description's texture tinted by its colour, or as a soft white disc
// when the description has no readable texture.
class ParticleSystem : public Node {
public:
    // A missing or broken description is logged and gives a system that never emits.
    static ParticleSystem* create(const std::string& file) {
        return nubo::create<ParticleSystem>(file);
    }

    using Node::init;
    bool init(const std::string& file);

    void stopSystem() { emitter_->stopSystem(); }
    void resetSystem() { emitter_->resetSystem(); }
    bool isActive() const { return emitter_->isActive(); }
    int getParticleCount() const { return emitter_->particleCount(); }
    bool isTextured() const { return textured_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

private:
    std::unique_ptr<ParticleEmitter> emitter_;
    RefPtr<Texture> texture_;
    bool textured_ = false;
};

}  // namespace nubo
