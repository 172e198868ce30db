#pragma once

#include "engine/base/RefPtr.h"
#include "engine/content/ContentNeeds.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"

namespace nubo {

class ParticleSystem;

// The top layer: screen stars, particle bursts, the loading cover, hint hands and the dragged
// item. While a dragged copy named "drop_view" is here it claims every new touch, so only one
// drag runs at a time.
class NuboEffectLayer : public Layer {
public:
    static constexpr const char* kDropViewName = "drop_view";
    static constexpr const char* kStarFile = "xingxing.png";
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();
    static constexpr int kTouchPriority = -2;
    static constexpr float kStarInterval = 0.1f;
    static constexpr int kStarsPerTick = 5;

    static NuboEffectLayer* getInstance();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    bool getIsScreenStar() const { return isScreenStar_; }
    void setIsScreenStar(bool on) { isScreenStar_ = on; }

    // A particle burst at a point of this layer (screen coordinates), scaled to the screen; the
    // burst made, or nullptr without a file.
    ParticleSystem* addParticle(const char* file, const Vec2& position);
    // The same at a node's position, converted through its parent.
    void addParticle(const char* file, Node* node);
    void addScreenStar();

private:
    static constexpr const char* kStarTickKey = "NuboEffectLayer::update";

    bool isScreenStar_ = false;
    RefPtr<EventListenerTouchOneByOne> touchListener_;
};

}  // namespace nubo
