/*
 * Lets the player drag tools from a paged shelf and paint on a canvas with them. onRun loads the
 * shelf from its layout and sets up the pages. A drag begins by choosing the dropped node, whose
 * name selects the drawing type, then paints at the first touch and at each move. The end of the
 * drag logs whether anything changed and brings the canvas up to date.
 */
#include "app/ToolkitDemoShelf.h"

#include <string>

#include "app/ToolkitDemoView.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/render/Texture.h"
#include "game/frame/NuboScreenManager.h"
#include "game/toolkit/NuboDrawManager.h"

namespace nubo {

bool ToolkitDemoShelf::init(Sprite* canvas) {
    canvas_ = canvas;
    return MoveToolView::init();
}

void ToolkitDemoShelf::onRun() {
    Node* ui = LayoutReader::createNode(kLayoutFile);
    if (!ui) {
        // Without the layout the view stays empty: no UI node and no pages are set.
        return;
    }
    // Pages are laid out for the design width and fill the window's width.
    ui->setScale(NuboScreenManager::getInstance().getScreenFullScaleX680_1024());
    addChild(ui);
    setUINode(ui);
    setMaxPage(kPages);
    onInitPage(true);
}

DRAWTYPE ToolkitDemoShelf::dragType() const {
    Node* dragged = getDropNode();
    for (const Tool& entry : kTools) {
        if (dragged && dragged->getName() == entry.name) {
            return entry.type;
        }
    }
    // Also the answer when no node is being dragged.
    return DRAW_CLEAR;
}

bool ToolkitDemoShelf::onToolDropBegan(Touch* touch) {
    // The drop node is set first because paintAt finds the drawing type through it.
    setDropNode(getClickNode());
    onDropBegin(touch, "", true, false);
    // Cleared before the first stroke, since paintAt only ever turns it on.
    painted_ = false;
    NuboDrawManager::getInstance().onDrawBegan(touch->getLocation());
    paintAt(touch->getLocation());
    return true;
}

void ToolkitDemoShelf::onToolDropMoved(Touch* touch) {
    if (!getDropingView()) {
        return;
    }
    onDropMove(touch);
    paintAt(touch->getLocation());
}

void ToolkitDemoShelf::paintAt(const Vec2& point) {
    Sprite* canvas = canvas_.get();
    if (!canvas) {
        return;
    }
    NuboDrawManager& draw = NuboDrawManager::getInstance();
    draw.onDrawImage(canvas, point, ToolkitDemoView::kDirtyFile, ToolkitDemoView::kCleanFile,
                     dragType(), kBrushRadius, true);
    // One stroke that changes the picture marks the whole drag as painted, even if later strokes
    // change nothing.
    painted_ = painted_ || draw.getIsChanged();
}

void ToolkitDemoShelf::onToolDropEnded(Touch* touch) {
    Node* dragged = getDropNode();
    if (!dragged || !getDropingView()) {
        return;
    }
    // The log and the refresh use the drag's state, so they come before onDropEnd finishes it.
    Log::print(painted_ ? kLogPainted : kLogNotPainted, dragged->getName().c_str());
    // The refresh gate may have held back the last strokes; the picture shows all of them now.
    if (Sprite* canvas = canvas_.get(); canvas && painted_) {
        if (Image* painting =
                NuboDrawManager::getInstance().getInitImageIcon(ToolkitDemoView::kDirtyFile)) {
            canvas->setTexture(create<Texture>(*painting));
        }
    }
    onDropEnd(touch);
}

void ToolkitDemoShelf::onDecodePage() {
    Log::print(kLogPage, getCurrentPage());
}

ContentNeeds ToolkitDemoShelf::contentNeeds() {
    // The swipe that turns pages starts on the background; the tools are picked up.
    LayoutNeed layout{.file = kLayoutFile,
                      .nodes = {{.path = kBgName, .hitTested = true}, {.path = kToolName}}};
    int tag = 0;
    for (const Tool& tool : kTools) {
        std::string page = std::string(kToolName) + "/" + kToolName + std::to_string(tool.page);
        // Tags count from 1 in the order of kTools across all pages, and a tool shares its tag
        // with its shadow. Reordering kTools therefore changes the tags expected of the layout.
        ++tag;
        layout.nodes.push_back({.path = page + "/" + tool.name, .tag = tag, .hitTested = true});
        layout.nodes.push_back({.path = page + "/" + kShadowName, .tag = tag});
    }
    return {.owner = "ToolkitDemoShelf", .layouts = {layout}};
}

}  // namespace nubo
