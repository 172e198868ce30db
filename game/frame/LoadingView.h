#pragma once

#include "engine/base/RefPtr.h"
#include "engine/content/ContentNeeds.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace nubo {

// The cover that hides a scene switch: it fades in over the old view, blocks every touch, and
// breaks up into tiles once the new view is built.
class LoadingView : public Node {
public:
    static constexpr const char* kBackgroundFile = "logo_bj.png";
    static constexpr const char* kTitleFile = "logo_cn.png";
    static constexpr float kFadeInDuration = 0.5f;
    static constexpr float kBreakUpDuration = 1.5f;
    static constexpr int kBreakUpTiles = 8;

    static LoadingView* create() { return nubo::create<LoadingView>(); }
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onClear();

private:
    RefPtr<EventListenerTouchOneByOne> touchListener_;
};

}  // namespace nubo
