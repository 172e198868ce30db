/*
 * Draws the girl or the venue by calling the view's add methods in a fixed order, hangs the
 * curtain and runs the blinking. The choices and the drawing itself stay with the view. The node
 * lists for content checks are read from the LookCatalog rules, so a new slot there becomes a
 * required layout node here.
 */
#include "game/dressup/LookScene.h"

#include <algorithm>
#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/WeakPtr.h"
#include "game/dressup/LookCatalog.h"
#include "game/dressup/SaveFaceView.h"
#include "game/toolkit/DragonBonesView.h"
#include "game/toolkit/NuboDragonBonesManager.h"

namespace nubo {
namespace {

void setEyesClosed(Node* eyelids, const WeakPtr<Node>& openEyes, bool closed) {
    eyelids->setVisible(closed);
    if (Node* eyes = openEyes.get()) {
        eyes->setVisible(!closed);
    }
}

}  // namespace

void LookScene::dressVenue(SaveFaceView* view) {
    // The curtain goes in before the venue is drawn, so its z comes from the background's children
    // as they stand at that moment.
    addCurtain(view->getUIBgNode());
    drawVenue(view);
}

void LookScene::drawGirl(SaveFaceView* view) {
    view->preloadLooks({LookKind::TouShi, LookKind::XiangLian, LookKind::LianYiQun, LookKind::TouFa,
                        LookKind::XieZi});
    view->addTouShi(false, nullptr, {});
    view->addXiangLian(false, nullptr, {});
    view->addLianYiQun(false, nullptr, {});
    view->addTouFa(false, nullptr, {});
    view->addXieZi(false, nullptr, {});
}

void LookScene::drawVenue(SaveFaceView* view) {
    // LiTaiZhuoZi is preloaded but has no call of its own below, as the side table belongs to the
    // stage.
    view->preloadLooks({LookKind::LiTai, LookKind::LiTaiZhuoZi, LookKind::Qiang, LookKind::CaiDai,
                        LookKind::DiMian, LookKind::HuaLan, LookKind::ZhuoZi});
    view->addLiTai(false, nullptr, {});
    view->addQiang(false, nullptr, {});
    view->addCaiDai(false, nullptr, {});
    view->addDiMian(false, nullptr, {});
    view->addHuaLan(false, nullptr, {});
    view->addZhuoZi(false, nullptr, {});
}

Node* LookScene::addCurtain(Node* background) {
    if (!background) {
        return nullptr;
    }
    DragonBonesView* curtain = NuboDragonBonesManager::getActionNodeFromDragonBones(
        kCurtainSkeleton, kCurtainAtlas, ALIGN_NONE, SCALE_NONE, -1);
    if (!curtain) {
        return nullptr;
    }
    curtain->setName(kCurtainName);
    curtain->setPosition(kCurtainX, kCurtainY);
    // Above the highest authored z, so that it is drawn over every slot.
    int z = 0;
    // Children at z 0, 2 and 5 give the curtain 5, not 6: it relies on being added last to lie
    // over a sibling of equal z. Starting from 0 keeps it from going below 0.
    for (Node* child : background->getChildren()) {
        z = std::max(z, child->getLocalZOrder());
    }
    background->addChild(curtain, z);
    return curtain;
}

void LookScene::blink(Node* eyelids, float openFor, Node* openEyes) {
    if (!eyelids) {
        return;
    }
    // The open eyes are a separate node that may go away while the blinking runs on, so they are
    // held weakly. The eyelids can be a plain pointer because the action runs on that very node.
    WeakPtr<Node> eyes(openEyes);
    setEyesClosed(eyelids, eyes, false);
    // With openFor at 2 seconds one round lasts 2.1. Each call starts another endless action, so
    // call it once per face.
    eyelids->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(openFor),
        CallFunc::create([eyelids, eyes] { setEyesClosed(eyelids, eyes, true); }),
        DelayTime::create(kBlinkDuration),
        CallFunc::create([eyelids, eyes] { setEyesClosed(eyelids, eyes, false); }))));
}

std::vector<LayoutNodeNeed> LookScene::girlNodes(bool withBasket) {
    std::vector<LayoutNodeNeed> nodes;
    for (const LookRule& rule : LookCatalog::rules()) {
        for (std::size_t slot = 0; slot < rule.slots.size(); ++slot) {
            // Basket rules also hang from the UI node, so the first name of the path has to be
            // checked as well. Six slots pass, two of them hair; the eyelids make seven nodes and
            // the basket eight.
            if (rule.root == LookRule::Root::UI &&
                rule.slots[slot].front() == LookCatalog::kGirlName) {
                nodes.push_back({LookCatalog::slotPath(rule, slot)});
            }
        }
    }
    std::string girl = std::string(LookCatalog::kGirlName) + "/";
    nodes.push_back({girl + kBodyName + "/" + kEyelidsName});
    if (withBasket) {
        // Here the basket is a child of the girl, unlike in the basket rules, where it lies
        // directly below the UI node.
        nodes.push_back({girl + LookCatalog::kBasketName});
    }
    return nodes;
}

std::vector<LayoutNodeNeed> LookScene::venueNodes() {
    std::vector<LayoutNodeNeed> nodes;
    for (const LookRule& rule : LookCatalog::rules()) {
        if (rule.root == LookRule::Root::Background) {
            // Slot 0 is enough, because venueRule() gives each venue kind exactly one path.
            nodes.push_back({LookCatalog::slotPath(rule, 0)});
        }
    }
    return nodes;
}

}  // namespace nubo
