/*
 * Draws the chosen items into their layout slots and carries the basket's picture from one view to
 * another. Item methods such as addTouFa go through apply, which either redraws the kind at once
 * or starts an icon flight that redraws it on landing. LookCatalog supplies each kind's root, slot
 * paths, pieces and the NuboData getter for the chosen number. onSaveFace leaves the picture in
 * NuboData, and addSaveFace later moves that same picture into the girl's slot, so it has nothing
 * to do until a picture is kept.
 */
#include "game/dressup/SaveFaceView.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/dressup/LookCatalog.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboEffectManager.h"
#include "game/frame/NuboScreenManager.h"
#include "game/steps/StepNodes.h"
#include "game/toolkit/NuboDragonBonesManager.h"
#include "game/toolkit/NuboListIconView.h"

namespace nubo {
namespace {

constexpr float kHalfTurn = 180;
constexpr float kFullTurn = 360;

// Gives nullptr for a type outside the cases. redraw skips a null node, so one piece that cannot
// be made does not stop the others.
Node* createPiece(const LookPiece& piece) {
    switch (piece.type) {
        case LookPiece::Type::Sprite:
            return Sprite::create(piece.file);
        case LookPiece::Type::Skeleton:
            return NuboDragonBonesManager::getActionNodeFromDragonBones(piece.file, piece.atlas,
                                                                        ALIGN_NONE, SCALE_NONE, -1);
        case LookPiece::Type::Particle:
            return ParticleSystem::create(piece.file);
    }
    return nullptr;
}

// The centre in the node's own space, where its children are positioned, so the node's own scale
// and position do not enter into it.
Vec2 centreOf(const Node* node) {
    const Size& size = node->getContentSize();
    return {size.width / 2, size.height / 2};
}

// Goes down one direct child per name. A missing step makes the rest of the walk null, and an
// empty path gives the root itself.
Node* findChildPath(Node* root, const std::vector<std::string>& path) {
    Node* node = root;
    for (const std::string& name : path) {
        node = node ? node->getChildByName(name) : nullptr;
    }
    return node;
}

}  // namespace

Node* SaveFaceView::getRoot(const LookRule& rule) const {
    return rule.root == LookRule::Root::UI ? getUINode() : getUIBgNode();
}

// An index past the rule's slots gives a silent nullptr, while a slot the catalog names but the
// layout lacks is logged and reported as missing.
Node* SaveFaceView::getSlot(LookKind kind, std::size_t index) const {
    const LookRule& rule = LookCatalog::rule(kind);
    if (index >= rule.slots.size()) {
        return nullptr;
    }
    Node* slot = findChildPath(getRoot(rule), rule.slots[index]);
    if (!slot) {
        std::string path = LookCatalog::slotPath(rule, index);
        Log::print(kLogNoSlot, path.c_str());
        MissingLookups::report(MissingLookups::Kind::Node, path);
    }
    return slot;
}

void SaveFaceView::preloadLooks(std::initializer_list<LookKind> kinds) const {
    std::vector<std::string> pictures;
    for (LookKind kind : kinds) {
        const LookRule& rule = LookCatalog::rule(kind);
        // The rule holds a pointer to a NuboData member function, so the catalog row decides which
        // choice is read here.
        const int n = (NuboData::getInstance().*rule.choice)();
        for (std::size_t slot = 0; slot < rule.slots.size(); ++slot) {
            for (const LookPiece& piece : LookCatalog::pieces(kind, slot, n)) {
                // Only sprite pieces are gathered; skeletons and particles are left to createPiece
                // at drawing time.
                if (piece.type == LookPiece::Type::Sprite) {
                    pictures.push_back(piece.file);
                }
            }
        }
    }
    TextureCache::getInstance().preload(pictures);
}

bool SaveFaceView::redraw(LookKind kind) {
    const LookRule& rule = LookCatalog::rule(kind);
    int n = (NuboData::getInstance().*rule.choice)();
    bool drawn = false;
    for (std::size_t index = 0; index < rule.slots.size(); ++index) {
        Node* slot = getSlot(kind, index);
        if (!slot) {
            continue;
        }
        // The slot is emptied whatever the number is, so the earlier item goes even when the new
        // choice has no pieces.
        slot->removeAllChildren();
        for (const LookPiece& piece : LookCatalog::pieces(kind, index, n)) {
            if (Node* node = createPiece(piece)) {
                node->setName(piece.name());
                node->setPosition(centreOf(slot));
                slot->addChild(node);
            }
        }
        // True once a slot was found and the number is at least 1; it does not tell whether a
        // piece was made. With 0 the slots are still cleared, but the caller gets false.
        drawn = drawn || n >= 1;
    }
    return drawn;
}

void SaveFaceView::apply(LookKind kind, bool effect, NuboListIconView* icon, Vec2 start) {
    if (icon) {
        // Only the first slot is the target of the flight, though the landing redraws all slots of
        // the kind. The number is read on landing, so a choice changed during the flight is the
        // one drawn.
        if (Node* slot = getSlot(kind)) {
            addListIcon(slot, icon, start, LookCatalog::rule(kind).kindName);
        }
        return;
    }
    // redraw has to stay first in the condition, because it must run even when no sparkle is
    // wanted.
    if (redraw(kind) && effect) {
        NuboEffectManager::getInstance().addDressUpPar(getSlot(kind));
    }
}

void SaveFaceView::addTouFa(bool effect, NuboListIconView* icon, Vec2 start) {
    apply(LookKind::TouFa, effect, icon, start);
}

void SaveFaceView::addTouShi(bool effect, NuboListIconView* icon, Vec2 start) {
    apply(LookKind::TouShi, effect, icon, start);
}

void SaveFaceView::addXiangLian(bool effect, NuboListIconView* icon, Vec2 start) {
    apply(LookKind::XiangLian, effect, icon, start);
}

void SaveFaceView::addXieZi(bool effect, NuboListIconView* icon, Vec2 start) {
    apply(LookKind::XieZi, effect, icon, start);
}

void SaveFaceView::addLianYiQun(bool effect, NuboListIconView* icon, Vec2 start) {
    apply(LookKind::LianYiQun, effect, icon, start);
}

void SaveFaceView::addQiang(bool effect, NuboListIconView* icon, Vec2 start) {
    apply(LookKind::Qiang, effect, icon, start);
}

void SaveFaceView::addDiMian(bool effect, NuboListIconView* icon, Vec2 start) {
    apply(LookKind::DiMian, effect, icon, start);
}

void SaveFaceView::addHuaLan(bool effect, NuboListIconView* icon, Vec2 start) {
    apply(LookKind::HuaLan, effect, icon, start);
}

void SaveFaceView::addLiTai(bool effect, NuboListIconView* icon, Vec2 start) {
    if (icon) {
        // The side table is left alone for now. The landing calls this method again without an
        // icon, and that call redraws both stage and table.
        apply(LookKind::LiTai, effect, icon, start);
        return;
    }
    // Nothing chosen leaves the side table as it was.
    if (!redraw(LookKind::LiTai)) {
        return;
    }
    if (effect) {
        NuboEffectManager::getInstance().addDressUpPar(getSlot(LookKind::LiTai));
    }
    addLiTaiZhuoZi();
}

void SaveFaceView::addLiTaiZhuoZi() {
    redraw(LookKind::LiTaiZhuoZi);
}

void SaveFaceView::addZhuoZi(bool effect, NuboListIconView* icon, Vec2 start) {
    apply(LookKind::ZhuoZi, effect, icon, start);
}

void SaveFaceView::addCaiDai(bool effect, NuboListIconView* icon, Vec2 start) {
    apply(LookKind::CaiDai, effect, icon, start);
}

void SaveFaceView::addDiBu(bool effect, NuboListIconView* icon, Vec2 start) {
    apply(LookKind::DiBu, effect, icon, start);
}

void SaveFaceView::addHuaBian(bool effect, NuboListIconView* icon, Vec2 start) {
    apply(LookKind::HuaBian, effect, icon, start);
}

void SaveFaceView::addZhuangShi(bool effect, NuboListIconView* icon, Vec2 start) {
    apply(LookKind::ZhuangShi, effect, icon, start);
}

void SaveFaceView::addGuaJian(bool effect, NuboListIconView* icon, Vec2 start) {
    apply(LookKind::GuaJian, effect, icon, start);
}

void SaveFaceView::addHuaBan(bool effect) {
    // redraw stands first so that the petals are drawn even without the effect.
    if (!redraw(LookKind::HuaBan) || !effect) {
        return;
    }
    Node* slot = getSlot(LookKind::HuaBan);
    // redraw has just emptied and refilled the slot, so its children are the new petals alone.
    // Only y is changed, so each petal falls straight down to the centre.
    for (Node* petals : slot->getChildren()) {
        petals->setPositionY(kPetalDropHeight);
        petals->runAction(EaseBackOut::create(MoveTo::create(kPetalDropDuration, centreOf(slot))));
    }
    NuboEffectManager::getInstance().addDressUpPar(slot);
}

void SaveFaceView::addListIcon(Node* slot, NuboListIconView* icon, Vec2 start,
                               const std::string& kindName) {
    if (!slot || !icon) {
        return;
    }
    NuboEffectLayer* effects = NuboEffectLayer::getInstance();
    Sprite* copy = Sprite::create(icon->getFileName());
    // Both ends of the flight are turned from world space into the effect layer's space, since the
    // copy is a child of that layer.
    copy->setPosition(effects->convertToNodeSpace(start));
    copy->setScale(NuboScreenManager::getInstance().getScreenSmallScale680_1024());
    effects->addChild(copy);

    // Runs beside the flight below. RotateTo takes a target angle, not an amount, so one turn goes
    // 0, 180, 360, and the call-back returns to 0 for the next turn to start alike. Two turns of
    // 0.15 + 0.15 seconds take 0.6.
    copy->runAction(
        Repeat::create(Sequence::create(RotateTo::create(kHalfSpinDuration, kHalfTurn),
                                        RotateTo::create(kHalfSpinDuration, kFullTurn),
                                        CallFunc::create([copy] { copy->setRotation(0); })),
                       kSpinTurns));

    // The view may be gone by the landing (a scene switch clears the effect layer, which stops
    // this action, but nothing else keeps the view alive), so the call-back holds it weakly.
    WeakPtr<SaveFaceView> view(this);
    // The target is worked out once at the start, so a slot that moves during the flight is not
    // followed.
    Vec2 target = effects->convertToNodeSpace(StepNodes::worldPosition(slot));
    // The call-back carries the kind's name rather than the slot, so the slot is looked up afresh
    // on landing and no pointer to it is kept through the flight.
    copy->runAction(Sequence::create(MoveTo::create(kFlightDuration, target),
                                     CallFunc::create([view, kindName, copy] {
                                         if (SaveFaceView* self = view.get()) {
                                             self->onFlightLanded(kindName);
                                         }
                                         // This comes last because leaving the parent can free the
                                         // copy.
                                         copy->removeFromParent();
                                     })));
}

void SaveFaceView::onFlightLanded(const std::string& kindName) {
    std::optional<LookKind> kind = LookCatalog::kindByName(kindName);
    if (!kind) {
        return;
    }
    // The stage goes through its own method so that its side table follows it. The null icon makes
    // both branches redraw instead of starting another flight.
    switch (*kind) {
        case LookKind::LiTai:
            addLiTai(true, nullptr, {});
            break;
        default:
            apply(*kind, true, nullptr, {});
            break;
    }
}

void SaveFaceView::onSaveFace() {
    Node* ui = getUINode();
    Node* basket = ui ? ui->getChildByName(LookCatalog::kBasketName) : nullptr;
    if (!basket) {
        Log::print(kLogNoBasket, LookCatalog::kBasketName);
        MissingLookups::report(MissingLookups::Kind::Node, LookCatalog::kBasketName);
        return;
    }
    Size window = Director::getInstance().getWinSize();
    int width = static_cast<int>(window.width);
    int height = static_cast<int>(window.height);
    RenderTexture* picture = RenderTexture::create(width, height);
    // This and the return above come before the store is changed, so a failed attempt keeps the
    // earlier picture.
    if (!picture) {
        return;
    }
    // The store holds the one reference and lets the previous picture go.
    NuboData::getInstance().setSaveFace(picture);

    // Drawing, anchor and size all go by where the basket shows on screen, so the picture fits
    // the girl's hand whatever lifts or scales the views above the basket.
    Node* parent = basket->getParent();
    picture->begin();
    picture->visit(basket, parent->getNodeToWorldTransform());
    picture->end();

    Vec2 world = StepNodes::worldPosition(basket);
    // The anchor is the basket's place as a fraction of the window: (480, 160) in a window of 960
    // by 640 gives (0.5, 0.25). When addSaveFace centres the picture, the basket's point lands on
    // the slot's centre, not the middle of the window.
    picture->setAnchorPoint(
        {world.x / static_cast<float>(width), world.y / static_cast<float>(height)});
    const NuboScreenManager& screen = NuboScreenManager::getInstance();
    // The content size becomes the basket's size on screen instead of the window's, because
    // addSaveFace divides by it. A basket 300 wide shown at 0.8 gives 240.
    const Size& size = basket->getContentSize();
    picture->setContentSize({size.width * screen.getScreenNodeScaleX(basket),
                             size.height * screen.getScreenNodeScaleY(basket)});
    picture->setPosition(-static_cast<float>(width), -static_cast<float>(height));
    addChild(picture);
}

void SaveFaceView::addSaveFace() {
    RenderTexture* picture = NuboData::getInstance().getSaveFace();
    if (!picture) {
        return;
    }
    Node* ui = getUINode();
    Node* slot = findChildPath(ui, {LookCatalog::kGirlName, LookCatalog::kBasketName});
    std::string path = std::string(LookCatalog::kGirlName) + "/" + LookCatalog::kBasketName;
    if (!slot) {
        Log::print(kLogNoSlot, path.c_str());
        MissingLookups::report(MissingLookups::Kind::Node, path);
        return;
    }
    const Size& slotSize = slot->getContentSize();
    const Size& pictureSize = picture->getContentSize();
    // Checked before the slot is emptied, so a refusal keeps what it shows, and the divisions
    // below never meet a zero size.
    if (slotSize.width <= 0 || slotSize.height <= 0 || pictureSize.width <= 0 ||
        pictureSize.height <= 0) {
        Log::print(kLogFlatPicture, path.c_str());
        MissingLookups::report(MissingLookups::Kind::Node, path);
        return;
    }
    // On a repeated call the picture itself may be among these children; the store's reference
    // carries it through.
    slot->removeAllChildren();
    // The picture leaves the view that parked it; the store's reference keeps it alive meanwhile.
    picture->removeFromParentAndCleanup(false);
    slot->addChild(picture);
    picture->setPosition(centreOf(slot));
    // Each axis is fitted on its own, so the proportions may change: a picture of 240 by 200 in a
    // slot of 60 by 100 is scaled by 0.25 and 0.5.
    picture->setScale(slotSize.width / pictureSize.width, slotSize.height / pictureSize.height);
}

ContentNeeds SaveFaceView::contentNeeds() {
    ContentNeeds needs = LookCatalog::contentNeeds();
    needs.owner = "SaveFaceView";
    return needs;
}

}  // namespace nubo
