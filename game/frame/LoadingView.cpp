/*
 * Covers the window with two fading pictures and holds back touches while the scene behind it
 * changes. init builds the pictures, onEnter and onExit add and remove the touch listener as a
 * pair, and onClear starts the break-up that ends in the view's removal.
 */
#include "game/frame/LoadingView.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOutTRTiles.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/NuboScreenManager.h"

namespace nubo {
namespace {

Sprite* fadingInSprite(const char* file, float scaleX, float scaleY) {
    Size window = Director::getInstance().getWinSize();
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(window.width / 2, window.height / 2);
    sprite->setScale(scaleX, scaleY);
    // Starts fully transparent so the fade has something to do; at full opacity the cover would
    // appear at once.
    sprite->setOpacity(0);
    sprite->runAction(FadeTo::create(LoadingView::kFadeInDuration, 255));
    return sprite;
}

}  // namespace

bool LoadingView::init() {
    Size window = Director::getInstance().getWinSize();
    setContentSize(window);
    NuboScreenManager& screen = NuboScreenManager::getInstance();
    // The background takes separate scales for width and height to fill the window, while the
    // title uses one for both and keeps its proportions.
    addChild(fadingInSprite(kBackgroundFile, screen.getScreenFullScaleX680_1024(),
                            screen.getScreenFullScaleY680_1024()));
    float small = screen.getScreenSmallScale680_1024();
    addChild(fadingInSprite(kTitleFile, small, small));
    return true;
}

void LoadingView::onEnter() {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    touchListener_ = listener;
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                        this);
    Node::onEnter();
}

void LoadingView::onExit() {
    if (touchListener_) {
        Director::getInstance().getEventDispatcher().removeEventListener(touchListener_.get());
        touchListener_ = nullptr;
    }
    Node::onExit();
}

// The two actions run side by side and share one duration, so the view goes just as the tiles
// finish. Touches stay blocked until then, because the listener is only removed in onExit.
void LoadingView::onClear() {
    runAction(FadeOutTRTiles::create(kBreakUpDuration, kBreakUpTiles, kBreakUpTiles));
    runAction(Sequence::create(DelayTime::create(kBreakUpDuration), RemoveSelf::create()));
}

ContentNeeds LoadingView::contentNeeds() {
    return {.owner = "LoadingView", .pictures = {kBackgroundFile, kTitleFile}};
}

}  // namespace nubo
