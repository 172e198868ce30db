/*
 * Puts a simulated particle effect on screen as a scene node. init() resolves and loads the
 * description and creates emitter_, which the other methods dereference, so it has to run first.
 * Each update() passes the node's world position to the emitter and steps it; draw() then reads
 * the resulting particle list and paints one textured square per visible particle.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/particles/ParticleConfig.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace nubo {

namespace {

constexpr int kDiscSize = 64;

// White, fully opaque in the middle and fading smoothly to nothing at the rim.
Texture* softDisc() {
    // Built on the first call and shared by every system that falls back to it.
    static RefPtr<Texture> disc = [] {
        RefPtr<Image> image = create<Image>(kDiscSize, kDiscSize);
        const float radius = kDiscSize / 2.0f;
        for (int y = 0; y < kDiscSize; ++y) {
            for (int x = 0; x < kDiscSize; ++x) {
                float d = std::hypot(x + 0.5f - radius, y + 0.5f - radius) / radius;
                // Squaring softens the falloff: halfway out a is 0.5, giving alpha 64. Corner
                // pixels lie beyond the radius and are held at 0.
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                image->setPixel(
                    x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * a * 255))});
            }
        }
        return RefPtr<Texture>(create<Texture>(*image));
    }();
    return disc.get();
}

std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

}  // namespace

// Returns true even without a description: default settings have a lifespan of 0, so the emission
// rate is 0 and nothing appears.
bool ParticleSystem::init(const std::string& file) {
    Node::init();
    RefPtr<ParticleConfig> config;
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (!path.empty()) {
        config = nubo::create<ParticleConfig>(path);
    }
    emitter_ = std::make_unique<ParticleEmitter>(config ? config->settings() : ParticleSettings{});
    if (config && config->texture()) {
        texture_ = nubo::create<Texture>(*config->texture());
    }
    // Has to be read before the disc is filled in, or the fallback would count as the
    // description's texture.
    textured_ = texture_ != nullptr;
    if (!texture_) {
        texture_ = softDisc();
    }
    scheduleUpdate();
    return true;
}

void ParticleSystem::update(float dt) {
    // Set before the step so that particles born in it start from the node's current place.
    emitter_->setSourcePosition(convertToWorldSpace({0, 0}));
    emitter_->update(dt);
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!texture_ || opacity <= 0 || emitter_->particleCount() == 0) {
        return;
    }
    // Particles live in world space; this maps it onto whatever the node is drawn into.
    AffineTransform world = transform * getWorldToNodeTransform();
    const Size size = texture_->getContentSize();
    const Rect source({0, 0}, size);
    // Only the destination factor is looked at; other blend pairs are drawn normally.
    bool additive = emitter_->settings().blendDestination == ParticleSettings::kBlendOne;
    if (additive) {
        renderer.setBlend(Renderer::Blend::Additive);
    }
    for (const Particle& p : emitter_->particles()) {
        float alpha = p.color.a * opacity;
        if (p.size <= 0 || alpha <= 0) {
            continue;
        }
        // Rotation is clockwise in degrees, like a node's.
        float radians = -p.rotation * std::numbers::pi_v<float> / 180.0f;
        float cos = std::cos(radians);
        float sin = std::sin(radians);
        float sx = p.size / size.width;
        float sy = p.size / size.height;
        float hw = p.size / 2;
        // Maps the texture's rectangle onto a square of side p.size centred on the particle,
        // whatever the texture's proportions. The translation is the position minus the rotated
        // half-size: unrotated, a 64-pixel texture at size 32 is scaled by 0.5 and starts 16 left
        // of and below the position.
        AffineTransform quad{cos * sx,
                             sin * sx,
                             -sin * sy,
                             cos * sy,
                             p.position.x - cos * hw + sin * hw,
                             p.position.y - sin * hw - cos * hw};
        renderer.drawTexture(*texture_, source, world * quad, std::min(alpha, 1.0f),
                             {channel(p.color.r), channel(p.color.g), channel(p.color.b)});
    }
    // The blend is renderer state, so it is put back for whatever is drawn next.
    if (additive) {
        renderer.setBlend(Renderer::Blend::Normal);
    }
}

}  // namespace nubo
