/*
 * Turns touches on a shelf of tools into clicks or drags and returns the tools to their authored
 * state afterwards. A press stores the click node. While it is set, the touch may still become a
 * click or a drag, and once a drag starts it is cleared, which sends later moves and the release
 * to the drop hooks. The subclass has to set the drop node in onToolDropBegan(), since the wobble
 * and the return to the shelf work on it. Places are recorded on entering, and both kinds of reset
 * read from that record.
 */
#include "game/toolkit/ToolView.h"

#include <cmath>
#include <optional>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/math/Color3B.h"
#include "game/frame/NuboEffectManager.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/host/NuboLockManager.h"

namespace nubo {
namespace {

bool endsWith(const std::string& name, std::string_view suffix) {
    // The length is compared first, because the subtraction below would wrap round for a name
    // shorter than the suffix.
    return name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The stem of a box picture: its name without the ending and the one separator before it.
std::string boxStem(const std::string& name, std::string_view suffix) {
    // For "a_guan" the cut is 5 and the stem is "a"; for "a_kai" it is 4 and the stem is "a"
    // again, which is how the two pictures find each other. A name with no room for the separator
    // gives an empty stem.
    std::size_t cut = suffix.size() + 1;
    return name.size() >= cut ? name.substr(0, name.size() - cut) : std::string();
}

}  // namespace

void ToolView::onEnter() {
    NuboDropView::onEnter();
    Node* tool = getToolNode();
    if (!tool) {
        Log::print("%s", kLogNoToolNode);
        MissingLookups::report(MissingLookups::Kind::Node, kToolName);
        return;
    }
    // Records the places as they are now, so tools must not have been moved before the first
    // entry. Entering again appends more records, but restoreToolPlace() takes the first match, so
    // the earliest place stands.
    for (Node* page : tool->getChildren()) {
        for (Node* node : page->getChildren()) {
            toolPositions_.push_back({page->getName() + node->getName(), node->getTag(),
                                      node->getPosition(), node->getRotation()});
        }
    }
}

Node* ToolView::getToolNode() const {
    Node* ui = getUINode();
    return ui ? ui->getChildByName(kToolName) : nullptr;
}

std::vector<Node*> ToolView::getPageChildren() const {
    std::vector<Node*> nodes;
    if (Node* tool = getToolNode()) {
        for (Node* page : tool->getChildren()) {
            const std::vector<Node*>& children = page->getChildren();
            nodes.insert(nodes.end(), children.begin(), children.end());
        }
    }
    return nodes;
}

bool ToolView::onTouchBegan(Touch* touch, Event*) {
    touchBeganPoint_ = touch->getLocation();
    // Cleared before the search, so that a press that hits nothing leaves no tool from an earlier
    // touch behind.
    setClickNode(nullptr);
    Node* tool = getToolNode();
    if (!tool) {
        return false;
    }
    // Pages are searched in order, so an earlier page wins where two overlap. Shadows and
    // unpickable nodes are passed over, which lets a tool beneath them be found.
    for (Node* page : tool->getChildren()) {
        const std::vector<Node*>& children = page->getChildren();
        // The last child is drawn on top, so it is the one under the finger.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            Node* node = *it;
            if (node->getName() != kNoClickName && node->getName() != kShadowName &&
                getIsClickNode(node, touchBeganPoint_)) {
                setClickNode(node);
                return true;
            }
        }
    }
    return false;
}

bool ToolView::isPulledOut(Touch* touch) const {
    float distance =
        kPullOutDistance * NuboScreenManager::getInstance().getScreenSmallScale680_1024();
    Vec2 location = touch->getLocation();
    // Only one way counts: towards smaller x for a vertical shelf, towards larger y for a
    // horizontal one. At a screen scale of 0.5 the limit is 30, and exactly 30 is enough.
    return isVertical_ ? touchBeganPoint_.x - location.x >= distance
                       : location.y - touchBeganPoint_.y >= distance;
}

void ToolView::onTouchMoved(Touch* touch, Event*) {
    Node* click = getClickNode();
    if (!click) {
        onToolDropMoved(touch);
        return;
    }
    // The background can be pressed, which claims the touch, but it is neither dragged nor
    // clicked.
    if (click->getName() == kBgName) {
        return;
    }
    switch (getDropType()) {
        case TOOL_DROP_CLICK_ONLY:
            return;
        case TOOL_DROP_FREE:
            break;
        case TOOL_DROP_PULL_OUT:
            if (!isPulledOut(touch)) {
                return;
            }
            break;
    }
    // A locked tool refuses the drag without an unlock offer, which is left to a tap. Otherwise
    // the offer could be repeated with every move.
    if (onLockedToolTouched(click, false)) {
        return;
    }
    // If the hook refuses, the click node stays set: the next move asks again, and a release close
    // to the start still counts as a click.
    if (onToolDropBegan(touch)) {
        // A press pulse, so the player sees the tool come off the shelf.
        NuboEffectManager::getInstance().playToBigToSmall(getDropingView());
        setClickNode(nullptr);
        onToolDropMove();
    }
}

void ToolView::onTouchEnded(Touch* touch, Event*) {
    Node* click = getClickNode();
    if (!click) {
        // The tool goes back to its place before the hook runs, so a subclass can change it there
        // without the change being undone here.
        onToolDropMoveEnd();
        onToolDropEnded(touch);
        return;
    }
    Vec2 drift = touch->getLocation() - touchBeganPoint_;
    // The cast drops the fraction, so a drift of 50.9 still counts as a click and 51 does not.
    if (static_cast<int>(std::fabs(drift.x)) > kClickSlop ||
        static_cast<int>(std::fabs(drift.y)) > kClickSlop || click->getName() == kBgName) {
        return;
    }
    NuboSoundManager::getInstance().onPlayEffect(NuboSoundManager::kClickSound);
    if (onLockedToolTouched(click, true)) {
        return;
    }
    onToolClick(touch);
}

bool ToolView::onLockedToolTouched(Node* tool, bool offerUnlock) {
    NuboLockManager& locks = NuboLockManager::getInstance();
    if (!locks.getNodeIsLock(tool)) {
        return false;
    }
    if (offerUnlock) {
        locks.onClickNodeLock(tool);
    }
    return true;
}

// Refuses by default, so a subclass that does not override this gets clicks but no drags.
bool ToolView::onToolDropBegan(Touch*) {
    return false;
}

void ToolView::onToolDropMoved(Touch*) {}

void ToolView::onToolDropEnded(Touch*) {}

void ToolView::onToolClick(Touch*) {}

void ToolView::onCloseHeZi(const std::string&) {}

void ToolView::onToolDropMove() {
    Node* node = getDropNode();
    if (!node) {
        return;
    }
    // Swings between 20 degrees either way, half a second for each turn, until onToolDropMoveEnd()
    // or onInitTool() stops the node's actions. The lift runs beside it as an action of its own.
    node->runAction(
        RepeatForever::create(Sequence::create(RotateTo::create(kWobbleHalfPeriod, -kWobbleAngle),
                                               RotateTo::create(kWobbleHalfPeriod, kWobbleAngle))));
    lift(node);
}

bool ToolView::restoreToolPlace(Node* tool) const {
    Node* page = tool->getParent();
    // Must be built the same way as in onEnter(). A tool moved to a page with another name finds
    // no record and stays as it is; the tag tells apart tools that share a name.
    std::string key = (page ? page->getName() : std::string()) + tool->getName();
    for (const TOOLPOSITION& place : toolPositions_) {
        if (place.key == key && place.tag == tool->getTag()) {
            tool->setRotation(place.rotation);
            tool->setPosition(place.position);
            return true;
        }
    }
    return false;
}

void ToolView::onToolDropMoveEnd() {
    Node* node = getDropNode();
    if (!node) {
        onInitTool();
        return;
    }
    // Stopped before the place is restored, or the endless wobble would go on turning the tool
    // away from it.
    node->stopAllActions();
    restoreToolPlace(node);
    // A tool that was hidden during the drag keeps its shadows hidden too.
    if (node->isVisible()) {
        setShadowsVisible(node, true);
    }
}

void ToolView::onInitTool() {
    for (Node* node : getPageChildren()) {
        node->stopAllActions();
        // Shows open box pictures and shadows as well. The box step at the end must therefore come
        // after this loop, to hide the open pictures again.
        node->setVisible(true);
        if (restoreToolPlace(node)) {
            node->setColor(Color3B::white());
        }
    }
    onDecodeHeZiState(nullptr);
}

// A click on "a_guan" shows "a_kai" and hides "a_guan", while "b_kai" is hidden and "b_guan"
// shown. A click on "a_kai" leaves `opening` false, so each closed picture is shown and each open
// one hidden, as with a null node.
void ToolView::onDecodeHeZiState(Node* clicked) {
    std::optional<std::string> stem;
    bool opening = false;
    if (clicked && clicked->getName().size() >= 5) {
        const std::string& name = clicked->getName();
        if (endsWith(name, kBoxOpenSuffix)) {
            stem = boxStem(name, kBoxOpenSuffix);
        } else if (endsWith(name, kBoxClosedSuffix)) {
            stem = boxStem(name, kBoxClosedSuffix);
            opening = true;
        }
    }
    for (Node* node : getPageChildren()) {
        const std::string& name = node->getName();
        if (name.size() < 4) {
            continue;
        }
        if (endsWith(name, kBoxOpenSuffix)) {
            node->setVisible(opening && stem == boxStem(name, kBoxOpenSuffix));
        } else if (endsWith(name, kBoxClosedSuffix)) {
            node->setVisible(!(opening && stem == boxStem(name, kBoxClosedSuffix)));
        }
    }
}

void ToolView::lift(Node* tool) {
    Vec2 position = tool->getPosition();
    // The target is worked out from the current position: a tool at y 100 rises to 130, and a
    // second lift without a reset would take it to 160.
    tool->runAction(MoveTo::create(kLiftDuration, {position.x, position.y + kLiftHeight}));
    setShadowsVisible(tool, false);
}

void ToolView::runJump(Node* tool, bool forever) {
    // The jump ends where it starts, so the tool lands in its own place.
    auto* jump = JumpTo::create(kJumpDuration, tool->getPosition(), kJumpHeight, 1);
    setShadowsVisible(tool, false);
    if (forever) {
        tool->runAction(RepeatForever::create(jump));
        return;
    }
    tool->runAction(jump);
    WeakPtr<Node> weakTool(tool);
    // Waits as long as the jump lasts, so the shadows return on landing. An endless jump never
    // gets here, and its shadows stay hidden until the shelf is reset.
    tool->runAction(Sequence::create(DelayTime::create(kJumpDuration), CallFunc::create([weakTool] {
                                         setShadowsVisible(weakTool.get(), true);
                                     })));
}

void ToolView::onToolClickJump() {
    Node* click = getClickNode();
    if (!click) {
        Log::print("%s", kLogNoClickNode);
        return;
    }
    runJump(click, false);
}

void ToolView::onToolClickMove() {
    Node* click = getClickNode();
    if (!click) {
        Log::print("%s", kLogNoClickNode);
        return;
    }
    lift(click);
}

void ToolView::onToolClickGray() {
    Node* click = getClickNode();
    if (!click) {
        Log::print("%s", kLogNoClickNode);
        return;
    }
    // The tint stays until onInitTool(), which turns only tools with a recorded place white again.
    click->setColor(Color3B::gray());
    setShadowsVisible(click, false);
}

void ToolView::onForeverJumpTool(const std::string& name) {
    // Stops the tool that jumped before, so one tool at a time is pointed at. The reset happens
    // even when no tool has the given name.
    onInitTool();
    for (Node* node : getPageChildren()) {
        if (node->getName() == name) {
            runJump(node, true);
            return;
        }
    }
    Log::print(kLogNoSuchTool, name.c_str());
    MissingLookups::report(MissingLookups::Kind::Node, name);
}

// Gives the first of the node's shadows, or nullptr when it has none.
Node* ToolView::getYingZi(Node* node) const {
    std::vector<Node*> shadows = getShadows(node);
    return shadows.empty() ? nullptr : shadows.front();
}

}  // namespace nubo
