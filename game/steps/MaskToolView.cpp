/*
 * Runs the tool shelf of the spa step and turns drags and taps on its tools into changes of the
 * figure in the parent MaskView. onToolDropBegan makes the dragged copy with its particles and
 * sound, onToolDropMoved hands each move to the tool's own method, and onToolDropEnded stops the
 * sound and checks whether the step is done. Hair, foam and clothes keep their progress in the
 * opacity of the scene's nodes, while toolUsed_ records the tasks. onDecodePage clears hints, wet
 * spots and the basin when the page changes.
 */
#include "game/steps/MaskToolView.h"

#include <algorithm>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboEffectManager.h"
#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/steps/MapManager.h"
#include "game/steps/MaskShuiPenView.h"
#include "game/steps/MaskView.h"
#include "game/steps/MaskXieZiView.h"
#include "game/steps/StepEndView.h"
#include "game/steps/StepNodes.h"
#include "game/toolkit/NuboDrawManager.h"
#include "game/toolkit/NuboHeadManager.h"

namespace nubo {
namespace {

// The step opened on the map and the trophy earned when the spa step is done.
constexpr int kNextMapStep = 2;
constexpr int kSpaTrophy = 1;

// Lowers the opacity by one step; an opacity no greater than the step goes straight to the floor.
// With a step of 5, 12 would become 7, then 2, then the floor. The sum is done in int, so it
// cannot wrap round below zero in the 8-bit opacity.
void stepDown(Node* node, int floor) {
    if (!node) {
        return;
    }
    const int opacity = node->getOpacity();
    const int step = MaskToolView::kOpacityStep;
    node->setOpacity(static_cast<std::uint8_t>(opacity > step ? opacity - step : floor));
}

// The last step lands exactly on kOnOpacity, because a sum that would reach or pass it is replaced
// by it. showerHair and dryHair compare with kOnOpacity for equality and depend on this.
void stepUp(Node* node) {
    if (!node) {
        return;
    }
    const int opacity = node->getOpacity();
    const int step = MaskToolView::kOpacityStep;
    node->setOpacity(static_cast<std::uint8_t>(
        opacity < MaskView::kOnOpacity - step ? opacity + step : MaskView::kOnOpacity));
}

bool isNamed(const Node* node, const char* name) {
    return node && node->getName() == name;
}

// A scale picked as (rand() % range + offset) / 10 + base, divided in floating point.
float randomTenths(int range, int offset, float base) {
    // The conversion to float comes before the division, so the tenths are kept. For a draw that
    // is not negative, (5, 1, 0.6) gives 0.1 to 0.5 plus 0.6, so 0.7 to 1.1, and (3, 5, 0) gives
    // 0.5 to 0.7.
    return static_cast<float>(Random::next() % range + offset) / 10 + base;
}

}  // namespace

void MaskToolView::onRun() {
    Node* ui = NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_CENTER_BOTTOM,
                                                            SCALE_FULL_X);
    setUINode(ui);
    addChild(ui);
    StepNodes::show(getShelfNode({kToolName, kToyPage, kToy, kToyDoneMark}), false);
    setMaxPage(kPageCount);
    onInitPage(false);
    onDecodeHeZiState(nullptr);
    toolUsed_.fill(false);
}

void MaskToolView::onExit() {
    // The face is dirty again on the next visit.
    NuboDrawManager::getInstance().onClearDrawImage(kDirtCanvasFile);
    MoveToolView::onExit();
}

Node* MaskToolView::getShelfNode(std::initializer_list<std::string_view> path) const {
    return StepNodes::find(getUINode(), path);
}

// Null when the shelf has no parent or one of another type. openBasin and dropTowelIntoBasin use
// the result unchecked, because their callers have already made sure of the scene.
MaskView* MaskToolView::getMaskView() const {
    return dynamic_cast<MaskView*>(getParent());
}

Node* MaskToolView::sceneNode(std::initializer_list<std::string_view> path) const {
    MaskView* scene = getMaskView();
    return scene ? scene->getSceneNode(path) : nullptr;
}

// Tools are told apart by node name. A null node or a name that is not in the table gives
// Tool::None, so the switches on the result need no null check of their own.
MaskToolView::Tool MaskToolView::toolOf(const Node* node) {
    static constexpr std::pair<const char*, Tool> kTools[] = {
        {kShampoo, Tool::Shampoo}, {kShower, Tool::Shower},   {kDryer, Tool::Dryer},
        {kTowel, Tool::Towel},     {kClothes, Tool::Clothes}, {kShoes, Tool::Shoes},
        {kPerfume, Tool::Perfume}, {kBasin, Tool::Basin},     {kToy, Tool::Toy},
    };
    for (const auto& [name, tool] : kTools) {
        if (isNamed(node, name)) {
            return tool;
        }
    }
    return Tool::None;
}

void MaskToolView::beginDrag(Touch* touch, const std::string& copyFile, bool sourceVisible) {
    onInitPage(true);
    // The moves and the end of the drag read the tool from the drop node, not from the click node,
    // so it has to be set here.
    setDropNode(getClickNode());
    onDropBegin(touch, copyFile, sourceVisible, false);
}

// The place is a fraction of the copy's content size: on a 200 x 100 copy, {0.3, 0.7} means (60,
// 70). As a child of the copy, the particles follow the drag without further work.
void MaskToolView::addCopyParticle(const std::string& file, Vec2 fraction, int zOrder,
                                   float rotation) {
    Sprite* copy = getDropingView();
    if (!copy) {
        return;
    }
    ParticleSystem* particles = ParticleSystem::create(file);
    const Size& size = copy->getContentSize();
    particles->setPosition(size.width * fraction.x, size.height * fraction.y);
    particles->setRotation(rotation);
    copy->addChild(particles, zOrder);
}

// Returns whether a drag has begun. Apart from the dry towel, a tool's task counts from the moment
// it is picked up, wherever it is let go. Basin and toy give false here, since they are worked by
// a tap and marked in onToolClick.
bool MaskToolView::onToolDropBegan(Touch* touch) {
    Node* tool = getClickNode();
    switch (toolOf(tool)) {
        case Tool::Shampoo:
            beginDrag(touch, kShampooCopyFile, true);
            toolUsed_[kTaskShampoo] = true;
            return true;
        case Tool::Shower:
            beginDrag(touch, kShowerCopyFile, false);
            // The copy comes from beginDrag, so whatever is hung on it or run on it has to follow
            // that call.
            if (Sprite* copy = getDropingView()) {
                copy->setRotation(kShowerTilt);
                copy->runAction(RotateTo::create(kShowerTiltDuration, 0));
            }
            addCopyParticle(kShowerParticleFile, {0.3f, 0.7f}, -1, kShowerParticleRotation);
            NuboSoundManager::getInstance().onPlayLoopEffect(kShowerSound);
            toolUsed_[kTaskShower] = true;
            return true;
        case Tool::Dryer:
            beginDrag(touch, kDryerCopyFile, false);
            addCopyParticle(kDryerParticleFile, {0.1f, 0.5f}, -1, kDryerParticleRotation);
            NuboSoundManager::getInstance().onPlayLoopEffect(kDryerSound);
            toolUsed_[kTaskDryer] = true;
            return true;
        case Tool::Towel:
            return beginTowelDrag(touch);
        case Tool::Clothes:
            beginDrag(touch, "", false);
            toolUsed_[kTaskClothes] = true;
            return true;
        case Tool::Shoes:
            beginDrag(touch, "", false);
            toolUsed_[kTaskShoes] = true;
            return true;
        case Tool::Perfume:
            beginDrag(touch, "", false);
            // The bottle's tag chooses the particle file: a bottle with tag 2 uses the prefix, "2"
            // and the suffix. contentNeeds builds its names by the same rule, so the two have to
            // change together.
            addCopyParticle(
                kPerfumeParticlePrefix + std::to_string(tool->getTag()) + kParticleSuffix,
                {0.45f, 0.83f}, 0, 0);
            toolUsed_[kTaskPerfume] = true;
            return true;
        case Tool::Basin:
        case Tool::Toy:
        case Tool::None:
            break;
    }
    return false;
}

// One shelf towel has two uses. Dry, it can only be dropped into the basin; once the scene says it
// is wet, it wipes the face, and only then does picking it up count as the task.
bool MaskToolView::beginTowelDrag(Touch* touch) {
    MaskView* scene = getMaskView();
    if (!scene || !scene->getIsWetTowel()) {
        // The dry towel only goes into the basin; picking it up is no task.
        beginDrag(touch, "", false);
        return true;
    }
    NuboHeadManager::getInstance().removeMoveHead(MOVE_HEAD_REMOVE);
    beginDrag(touch, kWetTowelCopyFile, false);
    NuboDrawManager::getInstance().onDrawBegan(touch->getLocation());
    toolUsed_[kTaskTowel] = true;
    return true;
}

void MaskToolView::onToolDropMoved(Touch* touch) {
    Node* dragged = getDropNode();
    if (!dragged) {
        return;
    }
    // The effects reckon from the touch point and not from the copy's place, so it does no harm
    // that the copy gets the move only afterwards. Perfume needs nothing here, as its particles
    // hang on the copy.
    switch (toolOf(dragged)) {
        case Tool::Shampoo:
            foamHair(touch);
            break;
        case Tool::Shower:
            showerHair(touch);
            break;
        case Tool::Dryer:
            dryHair(touch);
            break;
        case Tool::Towel:
            wipeFace(touch);
            break;
        case Tool::Clothes:
            putOnClothes(touch);
            break;
        case Tool::Shoes:
            putOnShoes(touch);
            break;
        case Tool::Perfume:
        case Tool::Basin:
        case Tool::Toy:
        case Tool::None:
            break;
    }
    onDropMove(touch);
}

void MaskToolView::foamHair(Touch* touch) {
    // Foam grows on every second move only.
    if (foamTicks_++ <= 0) {
        return;
    }
    foamTicks_ = 0;
    Node* foam = sceneNode({MaskView::kBanShen, MaskView::kPaoPao});
    if (!foam) {
        return;
    }
    const Vec2 point = touch->getLocation();
    const auto& zones = foam->getChildren();
    // The foam node holds two kinds of children: the zones, which bear the same name as the node
    // itself, and the bubbles added below, which are given no such name. A bubble grows only where
    // the finger is over a zone, and rinseFoam and onClearPaoPao use the name to spare the zones.
    if (std::none_of(zones.begin(), zones.end(), [&](Node* zone) {
            return isNamed(zone, MaskView::kPaoPao) && getIsClickNode(zone, point);
        })) {
        return;
    }
    Sprite* bubble = Sprite::create(kFoamFile);
    bubble->setPosition(foam->convertToNodeSpace(point));
    bubble->setScale(0);
    foam->addChild(bubble);
    bubble->runAction(ScaleTo::create(kFoamGrowDuration, randomTenths(5, 1, 0.6f)));
    onPlayEffect(kFoamSound);
    // About one bubble in three also gets a sparkle at its centre. Being the bubble's child, it
    // goes when the bubble is removed.
    if (Random::next() % 3 == 0) {
        ParticleSystem* sparkle = ParticleSystem::create(kFoamParticleFile);
        const Size& size = bubble->getContentSize();
        sparkle->setPosition(size.width / 2, size.height / 2);
        bubble->addChild(sparkle);
    }
}

void MaskToolView::showerHair(Touch* touch) {
    Sprite* copy = getDropingView();
    if (!copy) {
        return;
    }
    const Size& size = copy->getContentSize();
    // The water comes out up and to the left of the finger, by a fifth of the copy's scaled size.
    // A 200 x 100 copy at scale 1 touched at (300, 400) sprays at (260, 420).
    const Vec2 spray = touch->getLocation() + Vec2{-0.2f * size.width * copy->getScaleX(),
                                                   0.2f * size.height * copy->getScaleY()};
    using V = MaskView;
    // Dry and wet hair lie in separate nodes and are cross-faded, one step per move. Only the back
    // hair is tested against the spray; the front hair and the tangles follow it. The wet pair has
    // its own test, so it can go on rising after the dry pair has reached its lowest value.
    Node* dryBack = sceneNode({V::kBanShen, V::kTouFaHou});
    if (getIsClickNode(dryBack, spray) && dryBack->getOpacity() > V::kOffOpacity) {
        stepDown(dryBack, V::kOffOpacity);
        stepDown(sceneNode({V::kBanShen, V::kTouFaQian}), V::kOffOpacity);
        // The tangles are washed away for good.
        stepDown(sceneNode({V::kBanShen, V::kLuanFa}), 0);
        stepDown(sceneNode({V::kBanShen, V::kLuanFa2}), 0);
    }
    Node* wetBack = sceneNode({V::kBanShen, V::kTouFaHouShi});
    if (getIsClickNode(wetBack, spray) && wetBack->getOpacity() != V::kOnOpacity) {
        stepUp(wetBack);
        stepUp(sceneNode({V::kBanShen, V::kTouFaQianShi}));
    }
    rinseFoam(spray);
    wetSpots(spray);
}

void MaskToolView::rinseFoam(Vec2 point) {
    Node* foam = sceneNode({MaskView::kBanShen, MaskView::kPaoPao});
    if (!foam) {
        return;
    }
    for (Node* bubble : foam->getChildren()) {
        // Only a bubble at full opacity is taken, and the loop ends with the first one, so a move
        // rinses one bubble at most. The bubble is removed later by its own action, not while the
        // loop runs over the children.
        if (!isNamed(bubble, MaskView::kPaoPao) && bubble->getOpacity() == MaskView::kOnOpacity &&
            getIsClickNodeRect(bubble, point, kRinseSquare)) {
            // Marked so that the next move does not take it again while it shrinks.
            bubble->setOpacity(MaskView::kOnOpacity - 1);
            bubble->runAction(
                Sequence::create(ScaleTo::create(kFoamRinseDuration, 0), RemoveSelf::create()));
            return;
        }
    }
}

void MaskToolView::wetSpots(Vec2 point) {
    Node* spots = sceneNode({MaskView::kBanShen, MaskView::kFaShi});
    if (!spots) {
        return;
    }
    for (Node* spot : spots->getChildren()) {
        // An opacity of 2 or more means that the spot is wet or on its way there. The spot is set
        // to 2 before its fade starts, so the next move over it does not start a second fade or
        // add a second drop.
        if (spot->getOpacity() >= 2 || !getIsClickNode(spot, point)) {
            continue;
        }
        spot->setScale(randomTenths(3, 5, 0));
        spot->setOpacity(2);
        spot->runAction(FadeTo::create(kSpotFadeDuration, MaskView::kOnOpacity));
        if (!isNamed(spot, MaskView::kShi)) {
            continue;
        }
        // A drop runs down from the spot, over and over.
        Sprite* drop = Sprite::create(kDropFile);
        const Vec2 start{spot->getContentSize().width / 2, spot->getContentSize().height / 2};
        drop->setPosition(start);
        spot->addChild(drop);
        // The drop holds the action and the action holds this callback, so a strong reference to
        // the drop would close a ring and keep it alive. The weak one lets it go with the spot. In
        // each round the drop falls and fades out, and the callback then puts it back at the start
        // in full opacity.
        WeakPtr<Sprite> weakDrop(drop);
        drop->runAction(RepeatForever::create(Sequence::create(
            Spawn::create(MoveTo::create(kDropDuration, start - Vec2{0, kDropFall}),
                          FadeTo::create(kDropDuration, 0)),
            CallFunc::create([weakDrop, start] {
                if (Sprite* d = weakDrop.get()) {
                    d->setPosition(start);
                    d->setOpacity(MaskView::kOnOpacity);
                }
            }))));
    }
}

void MaskToolView::dryHair(Touch* touch) {
    Sprite* copy = getDropingView();
    if (!copy) {
        return;
    }
    // The air comes out to the left of the finger, by 0.4 of the copy's scaled width: a copy 200
    // wide at scale 1, held at x = 300, blows at x = 220.
    const Vec2 blow =
        touch->getLocation() + Vec2{-0.4f * copy->getContentSize().width * copy->getScaleX(), 0};
    using V = MaskView;
    // The reverse of showerHair: the dry pair rises while the wet pair sinks, again led by the
    // back hair. The tangles are not touched, so drying does not bring them back.
    Node* dryBack = sceneNode({V::kBanShen, V::kTouFaHou});
    if (getIsClickNode(dryBack, blow) && dryBack->getOpacity() != V::kOnOpacity) {
        stepUp(dryBack);
        stepUp(sceneNode({V::kBanShen, V::kTouFaQian}));
    }
    Node* wetBack = sceneNode({V::kBanShen, V::kTouFaHouShi});
    if (getIsClickNode(wetBack, blow) && wetBack->getOpacity() > V::kOffOpacity) {
        stepDown(wetBack, V::kOffOpacity);
        stepDown(sceneNode({V::kBanShen, V::kTouFaQianShi}), V::kOffOpacity);
    }
    if (Node* spots = sceneNode({V::kBanShen, V::kFaShi})) {
        for (Node* spot : spots->getChildren()) {
            // Only a spot that has fully faded in can be dried. One still fading is left for a
            // later move, since its running fade would raise it again. Removing the children takes
            // the running drop away.
            if (spot->getOpacity() == V::kOnOpacity && getIsClickNode(spot, blow)) {
                spot->setOpacity(V::kOffOpacity);
                if (isNamed(spot, V::kShi)) {
                    spot->removeAllChildren();
                }
            }
        }
    }
}

void MaskToolView::wipeFace(Touch* touch) {
    Sprite* copy = getDropingView();
    MaskView* scene = getMaskView();
    if (!copy || !copy->isVisible() || !scene) {
        return;
    }
    // The dry towel does not wipe; its moves are only watched for reaching the basin.
    if (!scene->getIsWetTowel()) {
        dropTowelIntoBasin(touch);
        return;
    }
    auto* dirt = dynamic_cast<Sprite*>(sceneNode({MaskView::kQuanShen, MaskView::kZangWu}));
    NuboDrawManager::getInstance().onDrawImage(dirt, touch->getLocation(), kDirtCanvasFile,
                                               kCleanFaceFile, DRAW_CLEAR, kTowelRadius, false);
    if (getIsClickNode(dirt, touch->getLocation())) {
        onPlayEffect(kScrubSound);
    }
}

// Called on each move of the dry towel, so it falls in as soon as the finger is over the basin,
// without being let go. The visible towel in the water blocks a second drop, and the hidden copy
// makes wipeFace return early for the rest of the drag.
void MaskToolView::dropTowelIntoBasin(Touch* touch) {
    auto* basinView = dynamic_cast<MaskShuiPenView*>(getMaskView()->getChildByName(kBasin));
    if (!basinView) {
        return;
    }
    Node* basin = basinView->getBasin();
    Node* towel = basinView->getTowelInWater();
    if (!towel || towel->isVisible() || !getIsClickNode(basin, touch->getLocation())) {
        return;
    }
    NuboSoundManager::getInstance().onPlayEffect(kTowelInBasinSound);
    getDropingView()->setVisible(false);
    // Read before the towel is raised to kTowelDropY, because the fall ends at this place.
    const Vec2 place = towel->getPosition();
    towel->setVisible(true);
    towel->setPositionY(kTowelDropY);
    WeakPtr<Node> weakTowel(towel);
    towel->runAction(Sequence::create(
        MoveTo::create(kTowelDropDuration, place), CallFunc::create([weakTowel] {
            NuboHeadManager::getInstance().addClickHead(weakTowel.get(), HEAD_CENTRE, "");
        })));
}

// Puts the item on during the drag, as soon as the finger is over the target. The hidden copy and
// the target's full opacity each block a repeat, so a drag gives true once at most and the callers
// can hang their follow-up on it.
bool MaskToolView::putOn(Touch* touch, Node* target) {
    Sprite* copy = getDropingView();
    if (!copy || !copy->isVisible() || !getIsClickNode(target, touch->getLocation()) ||
        target->getOpacity() == MaskView::kOnOpacity) {
        return false;
    }
    copy->setVisible(false);
    target->setOpacity(MaskView::kOnOpacity);
    NuboEffectManager::getInstance().addDressUpPar(target);
    return true;
}

void MaskToolView::putOnClothes(Touch* touch) {
    if (putOn(touch, sceneNode({MaskView::kQuanShen, MaskView::kRen, MaskView::kYiFu}))) {
        StepNodes::show(sceneNode({MaskView::kQuanShen, MaskView::kRen, MaskView::kShuiYi}), false);
    }
}

void MaskToolView::putOnShoes(Touch* touch) {
    if (putOn(touch, sceneNode({MaskView::kQuanShen, MaskView::kXie}))) {
        // The delay runs on the shelf, so that leaving the scene cancels it.
        runAction(Sequence::create(DelayTime::create(kShoelaceDelay),
                                   CallFunc::create([this] { openShoelaces(); })));
    }
}

void MaskToolView::openShoelaces() {
    if (MaskView* scene = getMaskView()) {
        scene->addSUINode(MaskXieZiView::create(), ADD_UI_POP);
    }
}

void MaskToolView::onToolDropEnded(Touch* touch) {
    Node* dragged = getDropNode();
    if (!dragged) {
        return;
    }
    // The tasks are checked here only. A task marked at pick-up already counts when the same drag
    // ends, so the last tool brings up the end on its release, and isStepEnd_ keeps later drags
    // from doing it again.
    if (!isStepEnd_ && std::all_of(toolUsed_.begin(), toolUsed_.end(), [](bool b) { return b; })) {
        showStepEnd();
    }
    onDecodeHeZiState(nullptr);
    const Tool tool = toolOf(dragged);
    // The shower and dryer sounds loop, so they would play on after the drag if they were not
    // stopped here.
    if (tool == Tool::Shower) {
        NuboSoundManager::getInstance().onStopLoopEffect(kShowerSound);
        if (MaskView* scene = getMaskView()) {
            scene->onCloseEye(false);
        }
    } else if (tool == Tool::Dryer) {
        NuboSoundManager::getInstance().onStopLoopEffect(kDryerSound);
    }
    onDropEnd(touch);
}

void MaskToolView::showStepEnd() {
    isStepEnd_ = true;
    addChild(StepEndView::create());
    NuboButtonLayer::getInstance()->onNextVisible(true);
    // When the spa step is played again, this finds the next step already open and leaves it and
    // the saved progress alone.
    MapManager::getInstance().onOpenMap(kNextMapStep);
    TrophyManager::getInstance().onOpenTrophy(kSpaTrophy);
}

void MaskToolView::onToolClick(Touch*) {
    onInitTool();
    onToolClickJump();
    Node* tool = getClickNode();
    MaskView* scene = getMaskView();
    if (!scene) {
        return;
    }
    switch (toolOf(tool)) {
        case Tool::Basin:
            // The tap counts as the task even when no basin opens, either because one is already
            // there or because the towel is already wet.
            toolUsed_[kTaskBasin] = true;
            if (!scene->getChildByName(kBasin) && !scene->getIsWetTowel()) {
                openBasin(tool);
            }
            break;
        case Tool::Toy:
            toolUsed_[kTaskToy] = true;
            scene->addWanJuXiang();
            break;
        default:
            break;
    }
}

void MaskToolView::openBasin(Node* basinTool) {
    // Taken in world space, because the tool sits in the shelf's layout while the basin view
    // becomes a child of the scene.
    const Vec2 from = StepNodes::worldPosition(basinTool);
    MaskShuiPenView* basin = MaskShuiPenView::create();
    // onToolClick, dropTowelIntoBasin and onDecodePage find the basin by this name; without it a
    // second one could be opened and a page change would not close it.
    basin->setName(kBasin);
    // Added before it flies in, so that the start point is converted through the scene as it
    // stands (the main layer may be lifted by the banner).
    getMaskView()->addChild(basin);
    basin->addAction(from);
}

// Clears what belongs to the page being left before the new page's figure is shown. Page 1 has the
// close-up with its hair reset; other pages have the full figure.
void MaskToolView::onDecodePage() {
    NuboHeadManager& hints = NuboHeadManager::getInstance();
    hints.removeMoveHead(MOVE_HEAD_REMOVE);
    hints.removeClickHead();
    onDecodeHeZiState(nullptr);
    onClearShi();
    MaskView* scene = getMaskView();
    if (scene) {
        // Works in whatever state the basin is. If the towel is being wrung, the pending onWrung
        // goes with the view, so the scene is not told of a wet towel.
        scene->removeChildByName(kBasin, true);
    }
    const bool closeUp = getCurrentPage() == 1;
    showFigure(closeUp);
    if (closeUp && scene) {
        scene->resetHair();
    }
}

void MaskToolView::showFigure(bool closeUp) {
    StepNodes::show(sceneNode({MaskView::kQuanShen}), !closeUp);
    StepNodes::show(sceneNode({MaskView::kBanShen}), closeUp);
}

void MaskToolView::onClearShi() {
    Node* spots = sceneNode({MaskView::kBanShen, MaskView::kFaShi});
    if (!spots) {
        return;
    }
    for (Node* spot : spots->getChildren()) {
        // A spot still fading in would otherwise come back.
        spot->stopAllActions();
        spot->setOpacity(MaskView::kOffOpacity);
        // wetSpots gives a running drop only to spots of this name, so only these are emptied.
        if (isNamed(spot, MaskView::kShi)) {
            spot->removeAllChildren();
        }
    }
}

void MaskToolView::onClearPaoPao() {
    Node* foam = sceneNode({MaskView::kBanShen, MaskView::kPaoPao});
    if (!foam) {
        return;
    }
    // The bubbles shrink first and are removed by their own actions later, so the list of children
    // does not change under this loop.
    for (Node* bubble : foam->getChildren()) {
        if (!isNamed(bubble, MaskView::kPaoPao)) {
            bubble->runAction(
                Sequence::create(ScaleTo::create(kFoamRinseDuration, 0), RemoveSelf::create()));
        }
    }
}

ContentNeeds MaskToolView::contentNeeds() {
    auto node = [](std::initializer_list<std::string_view> path, bool hitTested) {
        return LayoutNodeNeed{StepNodes::path(path), LayoutNodeNeed::kAnyTag, hitTested};
    };
    LayoutNeed layout{
        kLayoutFile,
        {node({kBgName}, true), node({kToolName}, false),
         // The basin sits with the towel: a page change closes it, so on any
         // other page the towel could never reach it.
         node({kToolName, kTowelPage, kTowel}, true), node({kToolName, kTowelPage, kBasin}, true),
         node({kToolName, kToyPage, kToy}, true),
         node({kToolName, kToyPage, kToy, kToyDoneMark}, false)}};
    // The page nodes are named with the shelf's own name followed by the page number, counted from
    // 1.
    for (int page = 1; page <= kPageCount; ++page) {
        layout.nodes.push_back(node({kToolName, kToolName + std::to_string(page)}, false));
    }
    ContentNeeds needs;
    needs.owner = "MaskToolView";
    // The layout is moved from here, so its nodes have to be complete by now.
    needs.layouts.push_back(std::move(layout));
    needs.pictures = {kShampooCopyFile, kShowerCopyFile, kDryerCopyFile,  kWetTowelCopyFile,
                      kFoamFile,        kDropFile,       kDirtCanvasFile, kCleanFaceFile};
    needs.particles = {kShowerParticleFile, kDryerParticleFile, kFoamParticleFile};
    // The perfume bottles of the sample pack carry the tags 1 and 2.
    for (int tag : {1, 2}) {
        needs.particles.push_back(kPerfumeParticlePrefix + std::to_string(tag) + kParticleSuffix);
    }
    needs.sounds = {kShowerSound, kDryerSound, kFoamSound, kScrubSound, kTowelInBasinSound};
    return needs;
}

}  // namespace nubo
