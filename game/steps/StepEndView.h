#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/frame/NuboBaseView.h"

namespace nubo {

// The short celebration at the end of the spa step: ten balloons in five columns rise from
// below the bottom edge until they are out of sight at the top, the second wave a little later,
// while a cheer plays. Each balloon removes itself when it is gone; the view stays, empty.
class StepEndView : public NuboBaseView {
public:
    static constexpr int kBalloonCount = 10;
    static constexpr int kBalloonPictures = 5;
    static constexpr const char* kBalloonPrefix = "stepend/qiqiu";
    static constexpr const char* kBalloonSuffix = ".png";
    static constexpr const char* kCheerSound = "hecai.mp3";
    // The columns sit at 1/6 to 5/6 of the window width.
    static constexpr float kColumnDivisions = 6;
    static constexpr float kSecondWaveDelay = 0.8f;

    static StepEndView* create() { return nubo::create<StepEndView>(); }
    // What the view loads, for the content check.
    static ContentNeeds contentNeeds();

    void onRun() override;

private:
    void addBalloon(int index);
};

}  // namespace nubo
