/*
 * Builds the screenshot pop-up, shows the fresh photo in it and turns button taps into requests to
 * the print-screen manager. onRun loads the layout, then addShot takes the manager's shared shot
 * and fits it into the frame. Between enter and exit the view hides the effect layer and keeps its
 * own touch listener. A press only remembers the button and the release acts on it, so the two
 * touch methods work together through the click node.
 */
#include "game/dressup/PrintScreenView.h"

#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/dressup/NuboPrintScreenManager.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboNodeFinder.h"
#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/frame/NuboUiLayer.h"

namespace nubo {
namespace {

// Shared by the scale correction, the hit test and the declared needs. The order is also the order
// of the hit test, where the first button hit wins.
constexpr const char* kButtonNames[] = {PrintScreenView::kCloseName, PrintScreenView::kEmailName,
                                        PrintScreenView::kPhotoName};

}  // namespace

void PrintScreenView::onRun() {
    NuboSoundManager::getInstance().onPlayEffect(kShutterSound);
    Size window = Director::getInstance().getWinSize();
    Sprite* backdrop = Sprite::create(kBackdropFile);
    backdrop->setPosition(window.width / 2, window.height / 2);
    backdrop->setScale(NuboScreenManager::getInstance().getScreenBigScale680_1024());
    addChild(backdrop);

    Node* ui = NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_CENTER, SCALE_FULL);
    addChild(ui);
    setUINode(ui);
    addShot(ui);
    keepButtonsUndistorted(ui);
}

void PrintScreenView::addShot(Node* ui) {
    // The pop-up is not on the pop-up layer yet, so it is not in its own picture.
    RenderTexture* shot = NuboPrintScreenManager::getInstance().printScreen();
    Node* frame = NuboNodeFinder::getChild(ui, kFrameName);
    Node* core = NuboNodeFinder::getChild(ui, kCoreName);
    // The photo is taken before this check, so without a frame or core node it is not shown, but
    // the manager has still taken it.
    if (!shot || !frame || !core) {
        return;
    }
    // The shot is reused: it leaves the frame of an earlier pop-up.
    shot->removeFromParentAndCleanup(false);
    frame->addChild(shot);
    const Size& frameSize = frame->getContentSize();
    shot->setPosition(frameSize.width / 2, frameSize.height / 2);
    Size window = Director::getInstance().getWinSize();
    const Size& coreSize = core->getContentSize();
    // Each axis is scaled on its own. A core 600 wide at scale 0.8 covers 480, so in a window 960
    // wide the shot gets an x scale of 0.5.
    shot->setScale(coreSize.width * core->getScaleX() / window.width,
                   coreSize.height * core->getScaleY() / window.height);
}

void PrintScreenView::keepButtonsUndistorted(Node* ui) {
    if (!ui) {
        return;
    }
    float sx = ui->getScaleX();
    float sy = ui->getScaleY();
    for (const char* name : kButtonNames) {
        Node* button = NuboNodeFinder::getChild(ui, name);
        if (!button) {
            continue;
        }
        // Shrinks the axis the layout stretched more. With the layout at 1.5 by 1.2 the button's x
        // scale becomes 0.8, and 1.5 * 0.8 = 1.2 matches y. The value replaces the button's own
        // scale on that axis.
        if (sx > sy) {
            button->setScaleX(sy / sx);
        } else {
            button->setScaleY(sx / sy);
        }
    }
}

void PrintScreenView::onEnter() {
    NuboEffectLayer::getInstance()->setVisible(false);
    registerTouchListener(kTouchPriority);
    // The node's own enter: the base view's would bind a second listener.
    Node::onEnter();
}

void PrintScreenView::onExit() {
    NuboEffectLayer::getInstance()->setVisible(true);
    removeTouchListener();
    Node::onExit();
}

bool PrintScreenView::onTouchBegan(Touch* touch, Event*) {
    // Forgets the previous touch's button, so a touch that misses every button cannot repeat its
    // action on release.
    setClickNode(nullptr);
    Node* ui = getUINode();
    for (const char* name : kButtonNames) {
        if (pressIfHit(ui ? ui->getChildByName(name) : nullptr, touch)) {
            break;
        }
    }
    // Nothing below the pop-up can be touched while it is open.
    return true;
}

void PrintScreenView::onTouchEnded(Touch*, Event*) {
    // The release point is not looked at here; the button remembered from the press decides.
    Node* pressed = getClickNode();
    if (!pressed) {
        return;
    }
    NuboPrintScreenManager& manager = NuboPrintScreenManager::getInstance();
    if (pressed->getName() == kEmailName) {
        manager.sendEmailPrintScreen();
    } else if (pressed->getName() == kPhotoName) {
        manager.savePrintScreen();
    } else if (pressed->getName() == kCloseName) {
        // The pop-up leaves the tree here; it stays alive until the touch is handled.
        RefPtr<PrintScreenView> self(this);
        NuboUiLayer::getInstance()->removeHideBannerUI(this);
    }
}

ContentNeeds PrintScreenView::contentNeeds() {
    LayoutNeed layout{.file = kLayoutFile, .nodes = {{kFrameName}, {kCoreName}}};
    for (const char* name : kButtonNames) {
        layout.nodes.push_back({name, LayoutNodeNeed::kAnyTag, true});
    }
    return {.owner = "PrintScreenView",
            .layouts = {layout},
            .pictures = {kBackdropFile},
            .sounds = {kShutterSound}};
}

}  // namespace nubo
