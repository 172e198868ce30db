#pragma once

#include "engine/scene/Scene.h"

namespace nubo {

class Sprite;

// What the program shows until the game is built into it: a few nodes that exercise the
// engine's drawing and input, with art drawn at run time so that no content pack is needed.
// A tap on the button and a drop of the ball are logged, so scripts can check that input
// arrives.
class DemoScene : public Scene {
public:
    static constexpr const char* kBackgroundName = "background";
    static constexpr const char* kFlowerName = "flower";
    static constexpr const char* kButtonName = "button";
    static constexpr const char* kStemName = "stem";
    static constexpr const char* kTitleName = "title";
    static constexpr const char* kSparklesName = "sparkles";
    static constexpr const char* kTitle = "nubo";
    // Written into the writable folder at start, then loaded like any particle file.
    static constexpr const char* kParticleFile = "demo_sparkle.plist";
    static constexpr const char* kBallName = "ball";
    static constexpr const char* kStripName = "strip";
    static constexpr const char* kButtonTappedLog = "demo: button tapped";
    static constexpr const char* kBallDroppedLog = "demo: ball dropped";

    static DemoScene* create() { return nubo::create<DemoScene>(); }
    bool init() override;

private:
    void addSparkles();
    void addButton();
    void addBall();
    void addScrollStrip();
};

}  // namespace nubo
