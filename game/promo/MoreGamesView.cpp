/*
 * Builds an animated button that opens the app wall: a picture that changes on a timer, sparks
 * circling its edge and a strip of apps attached to it. onRun calls addLayout first because
 * addAction and addStrip find the button through the UI node. The picture number is shared by all
 * instances, while each button runs its own timer on its own sprite. The strip is a child of the
 * button, so it is hidden and slides in with it.
 */
#include "game/promo/MoreGamesView.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/frame/NuboReaderManager.h"
#include "game/promo/AddMoreView.h"
#include "game/promo/AppView.h"
#include "game/promo/PromoCell.h"

namespace nubo {
namespace {

// Shared by every more-games button alive, so they all show the same picture.
int gIconNumber = 1;

}  // namespace

std::string MoreGamesView::currentIconFile() {
    return kIconPrefix + std::to_string(gIconNumber) + kIconSuffix;
}

void MoreGamesView::advanceIcon() {
    // Keeps the number within 1 to kIconCount: at kIconCount the remainder is 0, so the next
    // number is 1.
    gIconNumber = gIconNumber % kIconCount + 1;
}

void MoreGamesView::resetIconCounter() {
    gIconNumber = 1;
}

void MoreGamesView::onRun() {
    addLayout(kLayoutFile, ALIGN_LEFT_BOTTOM, SCALE_FULL_X);
    addAction();
    addStrip();
}

void MoreGamesView::addLayout(const char* file, ALIGNTYPE align, SCALETYPE scale) {
    Node* layout = NuboReaderManager::getNodeFromStudio680_1024(file, align, scale);
    setUINode(layout);
    addChild(layout);
}

Node* MoreGamesView::button() const {
    return PromoCell::child(getUINode(), {kButtonName});
}

void MoreGamesView::addAction() {
    auto* sprite = dynamic_cast<Sprite*>(button());
    if (sprite == nullptr) {
        return;
    }
    sprite->setTexture(kButtonFile);
    // Read after setTexture, so that the icon's centre and the sparks' path follow the picture now
    // shown.
    const Size size = sprite->getContentSize();

    Sprite* icon = Sprite::create(currentIconFile());
    icon->setPosition(size.width / 2, size.height / 2);
    icon->setName(kIconName);
    icon->setScale(kIconScale);
    sprite->addChild(icon, kIconZOrder, kIconTag);

    // Held weakly, and the icon is found by its tag on each tick. If either is gone the number
    // still advances and only the texture change is skipped.
    WeakPtr<Sprite> weakButton(sprite);
    sprite->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(kIconInterval), CallFunc::create([weakButton] {
            advanceIcon();
            Sprite* owner = weakButton.get();
            if (auto* shown = owner == nullptr
                                  ? nullptr
                                  : dynamic_cast<Sprite*>(owner->getChildByTag(kIconTag))) {
                shown->setTexture(currentIconFile());
            }
        }))));

    // The sparks are optional; without them the button still works. They start at the lower left
    // corner and run right, up, left and down, one leg per side, ending where the next round
    // begins.
    ParticleSystem* sparks = ParticleSystem::create(kSparkFile);
    if (sparks != nullptr) {
        sparks->setPosition(0, 0);
        sprite->addChild(sparks);
        sparks->runAction(RepeatForever::create(
            Sequence::create(MoveTo::create(kSparkLegDuration, Vec2{size.width, 0}),
                             MoveTo::create(kSparkLegDuration, Vec2{size.width, size.height}),
                             MoveTo::create(kSparkLegDuration, Vec2{0, size.height}),
                             MoveTo::create(kSparkLegDuration, Vec2{0, 0}))));
    }
}

void MoreGamesView::addStrip() {
    Node* sprite = button();
    if (sprite == nullptr) {
        return;
    }
    const Size size = sprite->getContentSize();
    AddMoreView* strip = AddMoreView::create();
    strip->setPosition(size.width / 2, size.height / 2);
    sprite->addChild(strip, kStripZOrder, kStripName);
    // Hidden until the delay below has passed, so the button is not seen at its final place before
    // it slides in.
    sprite->setVisible(false);

    WeakPtr<Node> weakButton(sprite);
    WeakPtr<AddMoreView> weakStrip(strip);
    PromoCell::after(sprite, kSlideInDelay, [weakButton, weakStrip] {
        Node* shown = weakButton.get();
        if (shown == nullptr) {
            return;
        }
        // The layout position is kept as the target of the slide, before the button is moved off
        // screen.
        const Vec2 home = shown->getPosition();
        Node* parent = shown->getParent();
        const float worldX = parent == nullptr ? home.x : parent->convertToWorldSpace(home).x;
        shown->setVisible(true);
        // Puts the button beyond the left edge. With home x 100 in an unscaled parent at world x
        // 50, worldX is 150; a width of 200 at scale 0.5 gives -150 - 100 = -250, which is world x
        // -200.
        shown->setPositionX(-worldX - shown->getContentSize().width * shown->getScaleX());
        // The strip's animation starts only when the slide is over, and is skipped if the strip is
        // gone by then.
        shown->runAction(
            Sequence::create(MoveTo::create(kSlideInDuration, home), CallFunc::create([weakStrip] {
                                 if (AddMoreView* s = weakStrip.get()) {
                                     s->play_anim();
                                 }
                             })));
    });
}

bool MoreGamesView::onTouchBegan(Touch* touch, Event*) {
    Node* sprite = button();
    if (!getIsClickNode(sprite, touch->getLocation())) {
        return false;
    }
    setClickNode(sprite);
    return true;
}

// Needs no hit test, since onTouchBegan claims only touches that start on the button. The release
// point does not matter.
void MoreGamesView::onTouchEnded(Touch*, Event*) {
    AppView::open();
}

std::vector<std::string> MoreGamesView::buttonPictures() {
    std::vector<std::string> pictures = {kButtonFile};
    // Must cover the same range as advanceIcon, 1 to kIconCount inclusive, so that every name
    // currentIconFile can build is listed.
    for (int n = 1; n <= kIconCount; ++n) {
        pictures.push_back(kIconPrefix + std::to_string(n) + kIconSuffix);
    }
    return pictures;
}

ContentNeeds MoreGamesView::contentNeeds() {
    return {"MoreGamesView",
            {{kLayoutFile, {{kButtonName, LayoutNodeNeed::kAnyTag, true}}}},
            buttonPictures(),
            {kSparkFile},
            {},
            {}};
}

}  // namespace nubo
