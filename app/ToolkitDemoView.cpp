/*
 * Lays out the toolkit demo when the view starts running: backdrop and title, then the dirty
 * canvas, then the shelf and the list, which both receive that one canvas. Places are given in
 * design points and multiplied by one factor per axis. addPage() works on whatever view it is
 * handed and keeps no state.
 */
#include "app/ToolkitDemoView.h"

#include "app/ToolkitDemoList.h"
#include "app/ToolkitDemoShelf.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "game/frame/NuboScreenManager.h"
#include "game/toolkit/NuboDrawManager.h"

namespace nubo {
namespace {

// The title stands between the button bar's top corners, above the picture.
constexpr float kPageCentreX = 340;
constexpr float kTitleY = 945;
constexpr float kTitleSize = 20;

}  // namespace

void ToolkitDemoView::addPage(Node* view, const char* backgroundFile, const char* title,
                              float titleSize) {
    const NuboScreenManager& screen = NuboScreenManager::getInstance();
    const float scaleX = screen.getScreenFullScaleX680_1024();
    const float scaleY = screen.getScreenFullScaleY680_1024();

    Sprite* background = Sprite::create(backgroundFile);
    // Anchored at its corner, the picture grows from the view's origin, and two separate factors
    // stretch it.
    background->setAnchorPoint({0, 0});
    background->setScale(scaleX, scaleY);
    view->addChild(background);

    // The font has a single size, so it follows the width factor alone: at a factor of 1.5, size
    // 20 becomes 30.
    Label* label = Label::createWithSystemFont(title, Label::kDefaultFamily, titleSize * scaleX);
    label->setName(kTitleName);
    label->setTextColor(Color4B(90, 60, 110, 255));
    label->setPosition(kPageCentreX * scaleX, kTitleY * scaleY);
    view->addChild(label);
}

void ToolkitDemoView::onRun() {
    addPage(this, kBackgroundFile, kTitle, kTitleSize);
    const NuboScreenManager& screen = NuboScreenManager::getInstance();
    const float scaleX = screen.getScreenFullScaleX680_1024();
    const float scaleY = screen.getScreenFullScaleY680_1024();

    // The painting manager keeps each canvas for the life of the process; a new demo starts
    // from the dirty picture again.
    NuboDrawManager::getInstance().onClearDrawImage(kDirtyFile);
    Sprite* canvas = Sprite::create(kDirtyFile);
    canvas->setName(kCanvasName);
    // One factor for both axes keeps the picture's aspect, unlike the backdrop's.
    canvas->setScale(screen.getScreenSmallScale680_1024());
    canvas->setPosition(kCanvasX * scaleX, kCanvasY * scaleY);
    addChild(canvas);

    ToolkitDemoShelf* shelf = nubo::create<ToolkitDemoShelf>(canvas);
    shelf->setName(kShelfName);
    addChild(shelf);

    ToolkitDemoList* list = nubo::create<ToolkitDemoList>(canvas);
    list->setName(kListName);
    addChild(list);
}

ContentNeeds ToolkitDemoView::contentNeeds() {
    // The clean picture is listed too, because the tools paint toward it.
    return {.owner = "ToolkitDemoView", .pictures = {kBackgroundFile, kDirtyFile, kCleanFile}};
}

}  // namespace nubo
