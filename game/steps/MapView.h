#pragma once

#include <optional>
#include "engine/content/ContentNeeds.h"

#include "game/frame/CURRENTSCENE.h"
#include "game/frame/NuboBaseView.h"

namespace nubo {

// The step map: a path of step buttons and the trophy cup. Opened steps show as buttons (grey
// and pulsing while not bought open), closed ones as their grey placeholder; the step opened last
// sparkles the first time the map shows it. One selection is taken: the picked button bounces
// and its scene follows.
class MapView : public NuboBaseView {
public:
    static constexpr const char* kBgFile = "ditu_bj.csb";
    static constexpr const char* kUIFile = "ditu.csb";
    static constexpr const char* kStepName = "step";
    static constexpr const char* kStepPlaceholderName = "stephui";
    static constexpr const char* kCupName = "jiangbei";
    static constexpr const char* kSparkleParticle = "xiaoxing.plist";
    static constexpr const char* kClickSound = "click_btn.mp3";
    static constexpr const char* kLogNoSceneForStep = "map: step %d leads to no scene";
    static constexpr float kRatingDelay = 0.5f;
    static constexpr float kGreyPulseScale = 0.9f;
    static constexpr float kGreyPulseDuration = 0.5f;
    static constexpr float kPickScale = 1.1f;
    static constexpr float kPickDuration = 0.1f;
    static constexpr float kPickToSceneDelay = 0.5f;

    static MapView* create() { return nubo::create<MapView>(); }
    // What the view loads, for checking a content pack without playing it.
    static ContentNeeds contentNeeds();

    // The scene a step button leads to; none for a step the game has no scene for.
    static std::optional<CURRENTSCENE> getStepScene(int stepId);

    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    // Shows each step as its state says: a button in colour, a grey pulsing button, or the
    // placeholder.
    void onShowHui();
    // Sparkles the step opened last, once.
    void addNewOpenStep();
    // A step or the cup was picked.
    void onSeleteScene(Node* node);

private:
    static std::optional<CURRENTSCENE> getSceneFor(Node* node);
};

}  // namespace nubo
