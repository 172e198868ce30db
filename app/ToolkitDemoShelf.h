#pragma once

#include "engine/base/WeakPtr.h"
#include "engine/content/ContentNeeds.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/DRAWTYPE.h"
#include "game/toolkit/MoveToolView.h"

namespace nubo {

// The demo's shelf of cleaning tools: two pages under "tool" ("tool1", "tool2"), each tool with
// its shadow, on the background "bg" that a swipe turns. A tool pulled up off the shelf follows
// the finger as a copy and paints the canvas toward the clean picture wherever it goes, each
// tool in its own way; on release the copy flies back.
class ToolkitDemoShelf : public MoveToolView {
public:
    // The shelf's nodes: background, pages, tools and their shadows (demo/NAME.png and
    // demo/yingzi.png), each tool sharing its tag with its shadow.
    static constexpr const char* kLayoutFile = "demo/shelf.csb";
    static constexpr const char* kLogPainted = "toolkit demo: painted with %s";
    static constexpr const char* kLogNotPainted = "toolkit demo: %s missed the picture";
    static constexpr const char* kLogPage = "toolkit demo: page %d";
    // In canvas pixels: a disc about the size of the tool's head.
    static constexpr int kBrushRadius = 40;

    struct Tool {
        const char* name;
        int page;
        DRAWTYPE type;
    };
    // Every tool of the layout, page by page; the n-th tool has tag n.
    static constexpr Tool kTools[] = {
        {"maojin", 1, DRAW_CLEAR}, {"xiangzao", 1, DRAW_CLEAR}, {"pentou", 1, DRAW_COVER},
        {"shuazi", 2, DRAW_COVER}, {"penwu", 2, DRAW_CLEAR},
    };
    static constexpr int kPages = 2;
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();

    using MoveToolView::init;
    bool init(Sprite* canvas);
    void onRun() override;
    bool onToolDropBegan(Touch* touch) override;
    void onToolDropMoved(Touch* touch) override;
    void onToolDropEnded(Touch* touch) override;
    void onDecodePage() override;

private:
    // The painting rule of the tool being dragged.
    DRAWTYPE dragType() const;
    void paintAt(const Vec2& point);

    WeakPtr<Sprite> canvas_;
    bool painted_ = false;
};

}  // namespace nubo
