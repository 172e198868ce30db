#pragma once

#include <string>

#include "engine/content/ContentNeeds.h"
#include "game/frame/NuboBaseView.h"

namespace nubo {

// The scene view of `nubo --demo locks`: the girl's dress list of seventeen dresses on the
// game's own frame, with the simulated host, so that the advertisement locks can be played and
// scripted before a dress-up step shows them. Dresses 3 to 9 carry their badge; a tap on one
// asks the host for its interstitial or rewarded video, and the badge comes off after it.
class LockDemoView : public NuboBaseView {
public:
    static constexpr const char* kBackgroundFile = "demo/bj.png";
    static constexpr const char* kListName = "list";
    static constexpr const char* kTitle =
        "dresses 3 to 9 are locked\n"
        "tap one to watch its advertisement";
    static constexpr const char* kDressList = "icon_dressup_girl_lianyiqun";
    // Each icon is named "dress" and its number, so that scripts can tap it.
    static constexpr const char* kDressName = "dress";
    static constexpr int kDresses = 17;
    // The list's area in design points, centred across the page below the title.
    static constexpr float kAreaWidth = 160;
    static constexpr float kAreaHeight = 700;

    static LockDemoView* create() { return nubo::create<LockDemoView>(); }
    static std::string dressFile(int num);
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();

    void onRun() override;

private:
    void addList();
};

}  // namespace nubo
