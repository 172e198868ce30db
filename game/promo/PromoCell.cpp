/*
 * Holds the stateless helpers that promotion views share. Path lookups give the nodes that icons,
 * labels and placements work on, and a missing node comes back as null, which several helpers
 * accept. Hit tests return the touched node, and press later turns it into an opened app or a
 * button's action. Slides and timers run as actions on a node, so their callbacks come after the
 * call has returned.
 */
#include "game/promo/PromoCell.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/MissingLookups.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "game/frame/NuboBaseView.h"
#include "game/frame/NuboUiLayer.h"
#include "game/host/NuboSDKManager.h"

namespace nubo {

Node* PromoCell::child(Node* root, std::initializer_list<const char*> path) {
    Node* node = root;
    for (const char* name : path) {
        // A null root is reported under the first name of the path; an empty path returns root
        // itself.
        node = node == nullptr ? nullptr : node->getChildByName(name);
        if (node == nullptr) {
            MissingLookups::report(MissingLookups::Kind::Node, name);
            return nullptr;
        }
    }
    return node;
}

std::vector<Node*> PromoCell::children(Node* root, std::initializer_list<const char*> path) {
    Node* node = child(root, path);
    return node == nullptr ? std::vector<Node*>{} : node->getChildren();
}

Sprite* PromoCell::createSpinner() {
    Sprite* spinner = Sprite::create(kSpinnerFile);
    spinner->setName(kSpinnerName);
    spinner->setScale(kSpinnerScale);
    // One full turn takes kSpinnerTurnSeconds, 45 degrees a second, and ends at the starting
    // angle, so the repeat shows no jump.
    spinner->runAction(RepeatForever::create(RotateBy::create(kSpinnerTurnSeconds, 360)));
    return spinner;
}

Sprite* PromoCell::addIcon(Node* target, Texture* icon, Size fill, float pad) {
    // The sides are divisors below, so with no pad a zero side would give an infinite scale.
    if (target == nullptr || icon == nullptr || icon->getPixelsWide() == 0 ||
        icon->getPixelsHigh() == 0) {
        return nullptr;
    }
    Sprite* sprite = Sprite::createWithTexture(icon);
    const Size size = target->getContentSize();
    sprite->setPosition(size.width / 2, size.height / 2);
    // Each side is scaled on its own, so proportions are not kept: a 200 by 50 icon filling 100 by
    // 100 gets 0.5 and 2. A pad of 50 makes that 0.4 and 1, leaving a margin.
    sprite->setScale(fill.width / (static_cast<float>(icon->getPixelsWide()) + pad),
                     fill.height / (static_cast<float>(icon->getPixelsHigh()) + pad));
    target->addChild(sprite, -1);
    return sprite;
}

std::string PromoCell::shortName(const std::string& name) {
    if (name.size() <= kShortNameBytes) {
        return name;
    }
    // name[cut] is the first byte dropped. Seven three-byte characters are cut at byte 18, keeping
    // six. With one ASCII letter in front, byte 18 ends a character that starts at 16, so the cut
    // moves back to 16.
    std::size_t cut = kShortNameBytes;
    // Back up over continuation bytes (10xxxxxx) so the cut falls before a lead byte.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return name.substr(0, cut);
}

void PromoCell::setLabel(Node* label, const std::string& text, float maxWidth) {
    // The cast also gives null for a null label, so a failed lookup can be passed straight in.
    if (auto* textLabel = dynamic_cast<Label*>(label)) {
        textLabel->setMaxLineWidth(maxWidth);
        textLabel->setAlignment(Label::Alignment::Center);
        textLabel->setString(text);
    }
}

Vec2 PromoCell::positionIn(Node* node, Node* space) {
    Node* parent = node->getParent();
    // A node's position is in its parent's space, so the parent does the conversion; without a
    // parent the position is taken as a world point.
    const Vec2 world =
        parent == nullptr ? node->getPosition() : parent->convertToWorldSpace(node->getPosition());
    return space->convertToNodeSpace(world);
}

void PromoCell::placeOverFrame(Node* node, Node* cell, Node* space) {
    Node* frame = child(cell, {kFrameName});
    if (node != nullptr && frame != nullptr) {
        node->setPosition(positionIn(frame, space));
    }
}

const APP_TYPE* PromoCell::findByName(const std::vector<APP_TYPE>& records,
                                      const std::string& name) {
    for (const APP_TYPE& record : records) {
        if (record.appName == name) {
            // Points into the caller's vector, so it holds only until that vector is changed or
            // destroyed.
            return &record;
        }
    }
    return nullptr;
}

bool PromoCell::openApp(const std::vector<APP_TYPE>& records, const std::string& name) {
    const APP_TYPE* record = findByName(records, name);
    if (record == nullptr) {
        return false;
    }
    NuboSDKManager::onApp(record->appLink, record->isRecommend);
    return true;
}

Node* PromoCell::takeCell(const std::vector<Node*>& cells, int& filled, std::size_t records) {
    const auto index = static_cast<std::size_t>(filled);
    // With 6 cells and 4 records, the fifth call returns null and filled stays at 4, so further
    // calls give null as well.
    if (filled < 0 || index >= cells.size() || index >= records) {
        return nullptr;
    }
    ++filled;
    return cells[index];
}

void PromoCell::showBannerUnlessPromotionOpen(Node* parent) {
    if (!hasChildNamed(parent, {kWallName, kExitDialogName, kRecommendName}) &&
        !hasChildNamed(NuboUiLayer::getInstance(), {kRecommendName})) {
        NuboSDKManager::showBanner();
    }
}

void PromoCell::slideIn(Node* view) {
    // Starts one window width to the left, just out of sight when the view is as wide as the
    // window: at width 680, from -680 to 0.
    view->setPositionX(-Director::getInstance().getWinSize().width);
    view->runAction(EaseBackOut::create(MoveTo::create(kSlideDuration, Vec2{0, 0})));
}

void PromoCell::slideOut(Node* view, float x, std::function<void()> done) {
    // done runs before RemoveSelf, so the view still exists and is attached to its parent during
    // the call. Calling an empty function would throw, hence the test.
    view->runAction(Sequence::create(EaseBackIn::create(MoveTo::create(kSlideDuration, Vec2{x, 0})),
                                     CallFunc::create([done] {
                                         if (done) {
                                             done();
                                         }
                                     }),
                                     RemoveSelf::create()));
}

Node* PromoCell::hitButton(Node* parent, std::initializer_list<const char*> names, Vec2 point) {
    // Where buttons overlap, the one named first wins, so the order of names matters.
    for (const char* name : names) {
        Node* button = child(parent, {name});
        if (NuboBaseView::getIsClickNode(button, point)) {
            return button;
        }
    }
    return nullptr;
}

Node* PromoCell::firstHit(const std::vector<Node*>& cells, const std::function<bool(Node*)>& hits) {
    for (Node* cell : cells) {
        if (hits(cell)) {
            return cell;
        }
    }
    return nullptr;
}

void PromoCell::press(Node* pressed, const char* cellsName, const std::vector<APP_TYPE>& records,
                      std::initializer_list<Button> buttons) {
    if (pressed == nullptr) {
        return;
    }
    // Cells are tested before button names, so an app that shares a button's name still opens. The
    // tap ends here even when no record matches.
    if (isChildOf(pressed, cellsName)) {
        openApp(records, pressed->getName());
        return;
    }
    for (const Button& button : buttons) {
        if (pressed->getName() == button.name) {
            button.action();
            return;
        }
    }
}

bool PromoCell::isChildOf(Node* node, const char* parentName) {
    Node* parent = node == nullptr ? nullptr : node->getParent();
    return parent != nullptr && parent->getName() == parentName;
}

bool PromoCell::hasChildNamed(Node* parent, std::initializer_list<const char*> names) {
    if (parent == nullptr) {
        return false;
    }
    for (const char* name : names) {
        // Asks the parent directly instead of through child, because a view that is not open is
        // normal and must not be reported as a missing node.
        if (parent->getChildByName(name) != nullptr) {
            return true;
        }
    }
    return false;
}

void PromoCell::after(Node* node, float delay, std::function<void()> fn) {
    node->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create(std::move(fn))));
}

void PromoCell::every(Node* node, float interval, int tag, std::function<void()> fn) {
    // The delay stands first in the sequence, so fn first runs one interval after this call, not
    // at once.
    Action* wait = RepeatForever::create(
        Sequence::create(DelayTime::create(interval), CallFunc::create(std::move(fn))));
    wait->setTag(tag);
    node->runAction(wait);
}

}  // namespace nubo
