/*
 * Puts an armature on screen as a scene node. The static factory loads both data sources and hands
 * them to init(), which builds the armature or leaves the node empty. While the node is on stage,
 * scheduled updates advance the armature's clock; draw() then walks its draw list, finds each
 * item's texture through a small per-node cache and passes the item to drawItem(), which combines
 * colours and matrices. Methods reachable on an empty node check the armature pointer first, apart
 * from update(), which relies on onEnter() never scheduling it there.
 */
#include "engine/dragonbones/ArmatureNode.h"

#include "engine/base/Log.h"
#include "engine/dragonbones/DragonBonesFactory.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace nubo {

namespace {
constexpr const char* kNothingToPlayLog = "ArmatureNode: no armature to play %.*s";

// Atlases whose image is missing get an empty entry, so that they are looked up only once.
constexpr std::size_t kMaxAtlases = 16;

// Adding 127 before dividing by 255 rounds to the nearest step, and the product is computed as
// int, so it cannot wrap. White leaves a channel unchanged: 255 * 200 + 127 = 51127, which divides
// to 200.
std::uint8_t multiplyChannel(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

// The packed pixels of a rotated region are the upright image turned a quarter clockwise, so
// the quad of packed pixels (height x width, y up) is turned back onto the upright image:
// packed (p, q) is upright (width - q, p).
AffineTransform unrotatePacked(const TextureRegion& region) {
    // For a region 10 wide and 20 high the packed quad is 20 by 10, and its corner (20, 10) lands
    // on (0, 20), the upright image's top-left.
    return {0, 1, -1, 0, region.width, 0};
}
}  // namespace

ArmatureNode* ArmatureNode::create(const std::string& skeletonFile, const std::string& atlasFile,
                                   std::string_view armatureName) {
    // The factory may go out of scope here because the skeleton and atlas are passed on as shared
    // pointers. Load results are not checked: a null skeleton gives an empty node.
    DragonBonesFactory factory;
    factory.loadSkeletonFile(skeletonFile);
    factory.loadTextureAtlasFile(atlasFile);
    return factory.buildArmatureNode(armatureName);
}

bool ArmatureNode::init(std::shared_ptr<const SkeletonData> skeleton,
                        std::shared_ptr<const TextureAtlasData> atlas,
                        std::string_view armatureName) {
    if (!Node::init()) {
        return false;
    }
    // A skeleton that failed to load was logged by its loader; building from nothing would only
    // log the same failure again.
    if (!skeleton) {
        return true;
    }
    armature_ = Armature::build(std::move(skeleton), std::move(atlas), armatureName);
    if (armature_) {
        // Measured once, before update() can move the clock, so later motion does not change it.
        setupBounds_ = armature_->bounds();
    }
    return true;
}

void ArmatureNode::setTimeScale(float scale) {
    if (armature_) {
        armature_->setTimeScale(scale);
    }
}

void ArmatureNode::setEventListener(Armature::EventListener listener) {
    if (armature_) {
        armature_->setEventListener(std::move(listener));
    }
}

// A linear search by atlas pointer, where a hit may be a stored null. The entry owns the texture,
// so use the result before the next call, which may empty the list.
const Texture* ArmatureNode::textureFor(const TextureAtlasData* atlas) {
    for (const auto& [known, texture] : textures_) {
        if (known == atlas) {
            return texture.get();
        }
    }
    if (textures_.size() >= kMaxAtlases) {
        textures_.clear();
    }
    RefPtr<Texture> texture;
    if (atlas && !atlas->imagePath().empty()) {
        texture = TextureCache::getInstance().addImage(atlas->imagePath());
    }
    textures_.emplace_back(atlas, texture);
    return texture.get();
}

bool ArmatureNode::play(std::string_view animationName, int playTimes) {
    if (!armature_) {
        Log::print(kNothingToPlayLog, static_cast<int>(animationName.size()), animationName.data());
        return false;
    }
    return armature_->play(animationName, playTimes);
}

std::vector<std::string> ArmatureNode::getAnimationNames() const {
    std::vector<std::string> names;
    if (armature_) {
        for (const AnimationData& animation : armature_->data().animations) {
            names.push_back(animation.name);
        }
    }
    return names;
}

void ArmatureNode::onEnter() {
    Node::onEnter();
    if (armature_) {
        scheduleUpdate();
    }
}

void ArmatureNode::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Dereferences without a check, so it must not be called on an empty node.
void ArmatureNode::update(float dt) {
    armature_->advanceTime(dt);
}

void ArmatureNode::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!armature_ || opacity <= 0) {
        return;
    }
    // Tracks the renderer's blend so that it is set only when it changes between items. This
    // relies on Normal being active on entry, which is why Normal is put back at the end.
    Renderer::Blend blend = Renderer::Blend::Normal;
    for (const DrawItem& item : armature_->drawList()) {
        const Texture* texture = textureFor(item.atlas);
        if (!texture) {
            continue;
        }
        if (item.blend != blend) {
            blend = item.blend;
            renderer.setBlend(blend);
        }
        drawItem(renderer, item, *texture, transform, opacity);
    }
    if (blend != Renderer::Blend::Normal) {
        renderer.setBlend(Renderer::Blend::Normal);
    }
}

void ArmatureNode::drawItem(Renderer& renderer, const DrawItem& item, const Texture& texture,
                            const AffineTransform& transform, float opacity) {
    const Color3B nodeColor = getColor();
    const TextureRegion& region = *item.region;
    Color4B color = item.color.applyToWhite();
    Color3B tint{multiplyChannel(nodeColor.r, color.r), multiplyChannel(nodeColor.g, color.g),
                 multiplyChannel(nodeColor.b, color.b)};
    // Node opacity and slot alpha multiply: 0.5 with an alpha of 51 gives 0.1.
    float alpha = opacity * static_cast<float>(color.a) / 255.0f;
    if (item.isMesh()) {
        renderer.drawTriangles(texture, {*item.positions, *item.texCoords, *item.triangles},
                               transform * item.transform, alpha, tint);
    } else if (region.rotated) {
        // Width and height swap because the region lies on its side in the atlas. The rightmost
        // matrix applies first: turn upright, then place in the armature, then in the node's
        // space.
        renderer.drawTexture(texture, {region.x, region.y, region.height, region.width},
                             transform * item.transform * unrotatePacked(region), alpha, tint);
    } else {
        renderer.drawTexture(texture, {region.x, region.y, region.width, region.height},
                             transform * item.transform, alpha, tint);
    }
}

}  // namespace nubo
