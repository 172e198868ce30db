#pragma once

#include <string>

#include "engine/content/ContentNeeds.h"
#include "engine/math/Vec2.h"
#include "game/dressup/SaveFaceView.h"

namespace nubo {

// The wedding show, the last step: the venue and the girl as the player made them, the basket
// picture in her hand, the groom beside her, the chosen petals raining from the top and
// sparkles bursting every few seconds, four faces blinking out of step. The girl and the groom
// can be dragged about and tapped to face the other way. The recommendation pop-up opens
// shortly after the start.
class ShowView : public SaveFaceView {
public:
    static constexpr const char* kBackgroundFile = "5_bj.csb";
    static constexpr const char* kLayoutFile = "5.csb";
    static constexpr const char* kManName = "man";
    static constexpr const char* kOpenEyesName = "yanjing";
    static constexpr const char* kFigureName = "ren";
    static constexpr const char* kFigureEyelids1 = "yanpi1";
    static constexpr const char* kFigureEyelids2 = "yanpi2";
    static constexpr const char* kPetalRainFolder = "huaban/";
    // The rain and the sparkles on the effect layer are named after their file: "huaban1".
    static constexpr const char* kPetalRainName = "huaban";
    static constexpr const char* kSparkleName = "zhanshi";
    static constexpr const char* kParticleSuffix = ".plist";
    static constexpr const char* kApplauseSound = "hecai.mp3";
    static constexpr int kSparkleKinds = 2;
    static constexpr float kSparkleInterval = 3.0f;
    static constexpr float kRecommendDelay = 1.3f;
    // A touch that ends this close to where it began, in whole points along each axis, is a tap.
    static constexpr int kTapSlop = 10;
    static constexpr float kGirlEyesOpenFor = 2.0f;
    static constexpr float kManEyesOpenFor = 1.8f;
    static constexpr float kFigure1EyesOpenFor = 1.5f;
    static constexpr float kFigure2EyesOpenFor = 1.7f;

    static ShowView* create() { return nubo::create<ShowView>(); }
    static ContentNeeds contentNeeds();
    static std::string petalRainFile(int kind);
    static std::string sparkleFile(int kind);

    void onRun() override;
    void onEye();
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

private:
    void addPetalRain();
    void startSparkles();
    void addSparkle();
    // A burst on the effect layer, named so that scripts and tests can tell it apart.
    static void addNamedParticle(const std::string& file, const std::string& name, Vec2 position);
    // The touched character: the girl or the groom, nullptr otherwise.
    Node* getCharacter() const;

    Vec2 touchBeganPoint_;
    Vec2 lastPoint_;
};

}  // namespace nubo
