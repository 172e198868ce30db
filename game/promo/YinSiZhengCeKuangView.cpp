/*
 * Shows the privacy policy full screen once its text is available. onRun() builds the background,
 * close bar and notch strip, then addNeiRong() repeats itself until the manager has the text and
 * addScrollView() lays it out. The close bar is held weakly and the scroll view is found by name,
 * so touch handlers look both up on each use. Touches arrive at the box, which keeps those that
 * began on the close button and forwards the others to the scroll view.
 */
#include "game/promo/YinSiZhengCeKuangView.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "game/frame/NuboNodeFinder.h"
#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboScreenManager.h"
#include "game/host/NuboSDKManager.h"
#include "game/promo/YinSiZhengCeManager.h"

namespace nubo {

bool YinSiZhengCeKuangView::isOverGameScene() {
    int scene = NuboScreenManager::getInstance().CurrentScene;
    return scene != CS_NONE && scene != CS_LOGO;
}

// The height left above the safe area, with y counted from the bottom. A window 1400 high whose
// safe area starts at 40 and is 1300 high gives 1400 - 1300 - 40 = 60; a safe area reaching the
// top gives 0.
int YinSiZhengCeKuangView::getTopInset() {
    const Director& director = Director::getInstance();
    Rect safe = director.getSafeAreaRect();
    return static_cast<int>(director.getWinSize().height - safe.size.height - safe.origin.y);
}

void YinSiZhengCeKuangView::onEnter() {
    if (isOverGameScene()) {
        NuboSDKManager::hideBanner();
    }
    NuboUIView::onEnter();
}

void YinSiZhengCeKuangView::onExit() {
    if (isOverGameScene()) {
        NuboSDKManager::showBanner();
    }
    NuboUIView::onExit();
}

void YinSiZhengCeKuangView::onRun() {
    NuboReaderManager::addBackground(*this, kBgFile);
    Node* closeBar =
        NuboReaderManager::getNodeFromStudio680_1024(kCloseBarFile, ALIGN_CENTER_TOP, SCALE_FULL_X);
    // Must be set before addBuJu(), which moves the bar through this pointer.
    closeBar_ = closeBar;
    addChild(closeBar);
    addBuJu();
    // With the text already at hand, addNeiRong() shows it within this call and no spinner is
    // needed.
    if (YinSiZhengCeManager::getInstance()->getYinSiNeiRong().empty()) {
        addSpinner();
    }
    addNeiRong();
}

void YinSiZhengCeKuangView::addSpinner() {
    Sprite* spinner = Sprite::create(kSpinnerFile);
    spinner->setScale(NuboScreenManager::getInstance().getScreenSmallScale680_1024());
    Size window = Director::getInstance().getWinSize();
    spinner->setPosition(convertToNodeSpace({window.width / 2, window.height / 2}));
    spinner->runAction(RepeatForever::create(RotateBy::create(kSpinnerTurnSeconds, 360)));
    addChild(spinner, 0, kSpinnerName);
}

void YinSiZhengCeKuangView::addBuJu() {
    int inset = getTopInset();
    if (Node* closeBar = closeBar_.get()) {
        closeBar->setPositionY(closeBar->getPositionY() - static_cast<float>(inset));
    }
    Size window = Director::getInstance().getWinSize();
    Sprite* strip = Sprite::create(kInsetStripFile);
    // Anchored at its top centre, the strip hangs down from the window's upper edge, and scaling
    // its height extends it only downwards.
    strip->setAnchorPoint({0.5f, 1});
    strip->setPosition(window.width * 0.5f, window.height);
    Size size = strip->getContentSize();
    // Guards the divisions against an empty picture. With a 10 by 10 picture, a window 680 wide
    // and an inset of 60, the scales are 68 and 6; an inset of 0 flattens the strip to nothing.
    if (size.width > 0 && size.height > 0) {
        strip->setScale(window.width / size.width, static_cast<float>(inset) / size.height);
    }
    addChild(strip, 0, kInsetStripName);
}

void YinSiZhengCeKuangView::addNeiRong() {
    YinSiZhengCeManager* manager = YinSiZhengCeManager::getInstance();
    std::string text = manager->getYinSiNeiRong();
    if (!text.empty()) {
        removeChildByName(kSpinnerName);
        addScrollView(text);
        return;
    }
    // A server that never answers would otherwise collect a new request every half second.
    if (!manager->getIsRequesting()) {
        manager->addYinSiHttp();
    }
    // Each round without text schedules exactly one more, and the round that finds the text
    // returns above, which ends the polling. An answer is therefore noticed at the next look, up
    // to half a second after it came.
    runAction(Sequence::create(DelayTime::create(kPollInterval),
                               CallFunc::create([this] { addNeiRong(); })));
}

void YinSiZhengCeKuangView::addScrollView(const std::string& text) {
    Node* layout =
        NuboReaderManager::getNodeFromStudio680_1024(kTextFile, ALIGN_CENTER_TOP, SCALE_SMALL);
    setUINode(layout);
    float textHeight = 0;
    if (auto* info = dynamic_cast<Label*>(NuboNodeFinder::getChild(layout, kInfoName))) {
        // The line width has to be set before the height is read, since the wrapping decides how
        // tall the text becomes.
        info->setMaxLineWidth(kTextWidth);
        info->setString(text);
        textHeight = info->getContentSize().height;
    }
    Node* closeBar = closeBar_.get();
    Node* bar = NuboNodeFinder::getChild(closeBar, kBarName);
    // The bar's own height is multiplied by the scale of the close layout that holds it, giving
    // its height on screen. A missing bar counts as 0.
    int barHeight =
        bar ? static_cast<int>(bar->getContentSize().height * closeBar->getScaleY()) : 0;

    Size window = Director::getInstance().getWinSize();
    // The view fills what is left below inset and bar: in a window 1400 high with an inset of 60
    // and a bar of 90 it is 1250 high.
    auto* scroll = ScrollView::create(
        {window.width, window.height - static_cast<float>(getTopInset() + barHeight)});
    scroll->setDirection(ScrollView::Direction::Vertical);
    scroll->setName(kScrollViewName);
    scroll->setAnchorPoint({0, 0});
    scroll->setPosition(convertToNodeSpace({0, 0}));
    // This box routes every touch itself, ahead of all node-bound listeners.
    scroll->setTouchEnabled(false);
    scroll->setBounceable(false);
    addChild(scroll);
    scroll->getContainer()->addChild(layout);

    // Text and bottom space are in layout units and need the layout's scale; the tail is already
    // in window units. A text 2000 high at scale 1 in a window of 1400 gives 2050 + 350 = 2400.
    float contentHeight =
        (textHeight + kTextBottomSpace) * layout->getScaleX() + window.height * kContentTailShare;
    scroll->setContentSize({window.width, contentHeight});
    // The reader placed the layout against the top of the window, but it now sits in a container
    // of another height. With 2400 against 1400 it moves up by 1000; content of 600 moves it down
    // by 800. Either way it keeps its distance from the top.
    layout->setPositionY(layout->getPositionY() + contentHeight - window.height);
    // Opens the view at the beginning of the text. This follows setContentSize() because the
    // smallest offset depends on the content height.
    scroll->setContentOffset(scroll->minContainerOffset(), false);
}

// Null until the text has been laid out, so callers must test the result.
ScrollView* YinSiZhengCeKuangView::getScrollView() const {
    return dynamic_cast<ScrollView*>(getChildByName(kScrollViewName));
}

bool YinSiZhengCeKuangView::onTouchBegan(Touch* touch, Event* event) {
    setClickNode(nullptr);
    if (pressIfHit(NuboNodeFinder::getChild(closeBar_.get(), kCloseName), touch)) {
        return true;
    }
    if (ScrollView* scroll = getScrollView()) {
        scroll->onTouchBegan(touch, event);
    }
    // Claimed even while only the spinner is shown, so a touch does not reach what lies under the
    // box.
    return true;
}

void YinSiZhengCeKuangView::onTouchMoved(Touch* touch, Event* event) {
    // A touch that began on the close button was never announced to the scroll view, so its moves
    // are withheld too.
    if (ScrollView* scroll = getScrollView(); scroll && !getClickNode()) {
        scroll->onTouchMoved(touch, event);
    }
}

void YinSiZhengCeKuangView::onTouchEnded(Touch* touch, Event* event) {
    if (getClickNode()) {
        // Removal may release the last reference to the box, so nothing of it may be used
        // afterwards; hence the immediate return.
        removeFromParent();
        return;
    }
    if (ScrollView* scroll = getScrollView()) {
        scroll->onTouchEnded(touch, event);
    }
}

ContentNeeds YinSiZhengCeKuangView::contentNeeds() {
    return {.owner = "YinSiZhengCeKuangView",
            .layouts = {{kBgFile, {}},
                        {kCloseBarFile, {{kBarName}, {kCloseName, LayoutNodeNeed::kAnyTag, true}}},
                        {kTextFile, {{kInfoName}}}},
            .pictures = {kSpinnerFile, kInsetStripFile}};
}

}  // namespace nubo
