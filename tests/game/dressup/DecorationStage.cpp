/*
 * Drives basket decoration for tests: it enters the scene through the screen manager, finds nodes
 * in the view's tree and turns them into taps and drags at world positions. The gestures depend on
 * order: a list must be open before an item is chosen, and the choice confirmed before a petal or
 * the next button is used. The helpers that tap also advance time, so that the next one meets
 * settled nodes.
 */
#include "tests/game/dressup/DecorationStage.h"

#include <string>

#include "engine/base/MissingLookups.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/NodePath.h"
#include "game/dressup/BasketDressUpListView.h"
#include "game/dressup/BasketDressUpTool1View.h"
#include "game/dressup/BasketDressUpToolView.h"
#include "game/dressup/DressupViews.h"
#include "game/dressup/LookCatalog.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/steps/MapManager.h"

namespace nubo::test {

// Both managers are singletons that outlive a stage, so they are reset before the scene is
// entered. The banner must be up before the switch too; a height of 0 or less raises none.
DecorationStage::DecorationStage(int bannerHeight) {
    FileUtils::getInstance().setContentRoot(NUBO_CONTENT_DIR);
    MapManager::getInstance().reset();
    TrophyManager::getInstance().reset();
    registerDressupViews();
    if (bannerHeight > 0) {
        raiseBanner(bannerHeight);
    }
    // Cleared just before the switch, so that what is recorded afterwards comes from building the
    // scene.
    MissingLookups::clear();
    NuboScreenManager::getInstance().changeScene(CS_BASKET_DRESSUP, false);
    step();
}

DecorationStage::~DecorationStage() {
    MapManager::getInstance().reset();
    TrophyManager::getInstance().reset();
}

BasketDressUpView* DecorationStage::view() const {
    return dynamic_cast<BasketDressUpView*>(NuboMainLayer::getInstance()->getUINode());
}

Node* DecorationStage::basketSlot(const char* name) const {
    return view()->getBasket()->getChildByName(name);
}

Node* DecorationStage::sure() const {
    return view()->getUINode()->getChildByName(BasketDressUpView::kSureName);
}

Node* DecorationStage::shelfTool(const char* name) const {
    Node* tool = view()->getToolView()->getUINode()->getChildByName(ToolView::kToolName);
    return tool->getChildByName(BasketDressUpToolView::kPageName)->getChildByName(name);
}

// The path is the petals' shared name, a # and the tag: tag 3 gives kPetalName followed by #3.
Node* DecorationStage::petal(int tag) const {
    return NodePath::find(view()->getTool1View(), std::string(BasketDressUpTool1View::kPetalName) +
                                                      "#" + std::to_string(tag));
}

Node* DecorationStage::listIcon(std::string_view name) const {
    for (const auto& icon : view()->getListView()->getIcons()) {
        if (icon->getName() == name) {
            return icon.get();
        }
    }
    return nullptr;
}

// A node's position is in its parent's space, so the parent does the conversion and the node must
// have one.
Vec2 DecorationStage::worldOf(Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

float DecorationStage::smallScale() const {
    return NuboScreenManager::getInstance().getScreenSmallScale680_1024();
}

void DecorationStage::openList(const char* tool) {
    tap(worldOf(shelfTool(tool)));
    advance(1.2f);
}

void DecorationStage::chooseItem(std::string_view name) {
    Node* icon = listIcon(name);
    // The icon's centre: an icon's position is its lower-left corner in its cell.
    tap(icon->convertToWorldSpace(
        {icon->getContentSize().width / 2, icon->getContentSize().height / 2}));
    advance(0.7f);
}

void DecorationStage::confirm() {
    tap(worldOf(sure()));
    advance(0.3f);
}

// Two moves of 40 scaled units each take the finger 80 above the petal's position. The touch is
// still down on return, so the caller goes on with a move or a release.
void DecorationStage::pickUpPetal(int tag) {
    const Vec2 at = worldOf(petal(tag));
    press(at);
    move(at + Vec2{0, 40 * smallScale()});
    move(at + Vec2{0, 80 * smallScale()});
}

void DecorationStage::leave() {
    Node* next = find(NuboButtonLayer::kNextName);
    tap(next->convertToWorldSpace(
        {next->getContentSize().width / 2, next->getContentSize().height / 2}));
    advance(1.5f);
}

}  // namespace nubo::test
