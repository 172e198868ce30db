#pragma once

#include <string>
#include <vector>

#include "engine/content/ContentNeeds.h"
#include "game/frame/ALIGNTYPE.h"
#include "game/frame/NuboBaseView.h"
#include "game/frame/SCALETYPE.h"

namespace nubo {

// The home screen's animated more-games button: its icon cycles through the pictures shared by
// every more-games button, sparks run round its edge, and the strip of recommended apps pops out
// from behind it once it has slid in. A tap opens the app wall.
class MoreGamesView : public NuboBaseView {
public:
    static constexpr const char* kLayoutFile = "moregames/moregames.csb";
    static constexpr const char* kButtonName = "moregames";
    static constexpr const char* kButtonFile = "moregames/mainbtn_more_zh.png";
    static constexpr const char* kIconPrefix = "moregames/";
    static constexpr const char* kIconSuffix = ".png";
    static constexpr const char* kIconName = "icon";
    static constexpr const char* kSparkFile = "moregames/anniu_gen.plist";
    static constexpr const char* kStripName = "addMoreView";
    static constexpr int kIconTag = 0;
    static constexpr int kIconZOrder = -1;
    static constexpr float kIconScale = 1.85f;
    static constexpr int kIconCount = 7;
    static constexpr float kIconInterval = 0.75f;
    static constexpr float kSparkLegDuration = 1;
    static constexpr int kStripZOrder = -10;
    static constexpr float kSlideInDelay = 1;
    static constexpr float kSlideInDuration = 0.5f;

    static MoreGamesView* create() { return nubo::create<MoreGamesView>(); }

    // What the view loads from the content pack.
    static ContentNeeds contentNeeds();

    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    // The button's picture, the cycling icon and the running sparks.
    void addAction();

    // The icon picture every more-games button shows now, and the one after it.
    static std::string currentIconFile();
    static void advanceIcon();
    // Back to the first picture, as at the start of a run; for tests.
    static void resetIconCounter();

protected:
    // The button's own picture and the seven icons it cycles through.
    static std::vector<std::string> buttonPictures();
    // Loads the button's layout, adds it and remembers it.
    void addLayout(const char* file, ALIGNTYPE align, SCALETYPE scale);
    Node* button() const;

private:
    void addStrip();
};

}  // namespace nubo
