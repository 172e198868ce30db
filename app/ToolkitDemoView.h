#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/frame/NuboBaseView.h"

namespace nubo {

// The scene view of `nubo --demo toolkit`: a dirty picture to clean, a paged shelf of cleaning
// tools along the bottom and a list of stickers at the side, all on the game's own frame, so
// that the interaction toolkit can be played and scripted outside a dress-up step. Dragging a
// tool over the picture paints it toward the clean one; a sticker pulled out of the list and
// dropped on the picture stays there.
class ToolkitDemoView : public NuboBaseView {
public:
    static constexpr const char* kBackgroundFile = "demo/bj.png";
    static constexpr const char* kDirtyFile = "demo/dirty.png";
    static constexpr const char* kCleanFile = "demo/clean.png";
    static constexpr const char* kCanvasName = "canvas";
    static constexpr const char* kShelfName = "shelf";
    static constexpr const char* kListName = "list";
    static constexpr const char* kTitleName = "title";
    static constexpr const char* kTitle =
        "drag a tool over the picture\n"
        "swipe the shelf for more tools\n"
        "pull a sticker out of the list";
    // The picture sits between the shelf and the top, left of the list, in design points.
    static constexpr float kCanvasX = 290;
    static constexpr float kCanvasY = 600;
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();

    static ToolkitDemoView* create() { return nubo::create<ToolkitDemoView>(); }
    void onRun() override;

    // A demo page's backdrop stretched over the window and its title between the button bar's
    // top corners, in design points; the locks demo uses the same page.
    static void addPage(Node* view, const char* backgroundFile, const char* title, float titleSize);
};

}  // namespace nubo
