#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <utility>

#include "engine/base/RefPtr.h"
#include "engine/dragonbones/Armature.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace nubo {

// A skeletal animation in the scene graph: it owns an Armature, advances it on the engine clock
// while it is on stage and draws its images through the renderer. The armature's origin is the
// node's origin. A node whose data did not load, or named no armature, stays empty: it draws
// nothing and ignores play requests after one log line, so callers never need to check.
class ArmatureNode : public Node {
public:
    // Loads the skeleton and atlas files through the search paths and builds the named armature
    // (the first for an empty name). Always returns a node, empty when the files do not give
    // that armature.
    static ArmatureNode* create(const std::string& skeletonFile, const std::string& atlasFile,
                                std::string_view armatureName = {});
    // Builds the named armature (the first for an empty name) from loaded data; either may be
    // null.
    static ArmatureNode* createWithData(std::shared_ptr<const SkeletonData> skeleton,
                                        std::shared_ptr<const TextureAtlasData> atlas,
                                        std::string_view armatureName = {}) {
        return nubo::create<ArmatureNode>(std::move(skeleton), std::move(atlas), armatureName);
    }

    using Node::init;
    bool init(std::shared_ptr<const SkeletonData> skeleton,
              std::shared_ptr<const TextureAtlasData> atlas, std::string_view armatureName);

    // Starts the named animation from its start: playTimes -1 uses the count in the data, 0
    // loops for ever, n plays n times and then holds the last pose. False when there is no
    // armature or no such animation.
    bool play(std::string_view animationName, int playTimes = -1);
    bool isPlaying() const { return armature_ && armature_->isPlaying(); }
    // Plays faster (above 1) or slower; nested armatures follow. Ignored by an empty node.
    void setTimeScale(float scale);
    // Called with every event, sound and action keyframe the animation passes, once per pass.
    void setEventListener(Armature::EventListener listener);
    // The armature's animations in file order; empty for an empty node.
    std::vector<std::string> getAnimationNames() const;
    // nullptr for an empty node.
    Armature* getArmature() const { return armature_.get(); }
    // Where the setup pose's images and meshes lie in node space, for placing the node; an
    // empty rectangle for an empty node.
    const Rect& getSetupBounds() const { return setupBounds_; }
    // Where the current pose lies in node space, for hit tests.
    Rect getPoseBounds() const { return armature_ ? armature_->bounds() : Rect(); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

private:
    // The image of an atlas the draw list uses, loaded once.
    const Texture* textureFor(const TextureAtlasData* atlas);
    void drawItem(Renderer& renderer, const DrawItem& item, const Texture& texture,
                  const AffineTransform& transform, float opacity);

    std::unique_ptr<Armature> armature_;
    std::vector<std::pair<const TextureAtlasData*, RefPtr<Texture>>> textures_;
    Rect setupBounds_;
};

}  // namespace nubo
