/*
 * Runs the basket decoration scene in two phases. onRun builds both shelves and the list, then
 * draws the basket from the choices held in NuboData; in the first phase, tools call onAddList to
 * fill the list. Pressing the confirm button leads through onTouchBegan and onTouchEnded to
 * addTool1, which swaps the shelves and allows moving on. The child views are held by weak
 * pointers, so each use after onRun checks that the view still exists.
 */
#include "game/dressup/BasketDressUpView.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/SetVisible.h"
#include "engine/base/MissingLookups.h"
#include "game/dressup/BasketDressUpListView.h"
#include "game/dressup/BasketDressUpTool1View.h"
#include "game/dressup/BasketDressUpToolView.h"
#include "game/dressup/LookCatalog.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/steps/MapManager.h"

namespace nubo {

void BasketDressUpView::onRun() {
    NuboReaderManager::addSceneLayouts(*this, kBackgroundFile, kLayoutFile);

    BasketDressUpToolView* tools = BasketDressUpToolView::create();
    addChild(tools);
    toolView_ = tools;
    BasketDressUpTool1View* petals = BasketDressUpTool1View::create();
    addChild(petals);
    petals->setVisible(false);
    // Parked at x = 680 and hidden, so that addTool1 can later slide it in to x = 0.
    petals->setPositionX(kPetalShelfWaiting);
    tool1View_ = petals;
    BasketDressUpListView* list = BasketDressUpListView::create();
    addChild(list);
    list->setVisible(false);
    listView_ = list;

    // Every visit starts with an empty basket; the other choices stay.
    NuboData::getInstance().setDressBasketHuaBan(0);
    // With false, no icon and an empty start point, these calls redraw the stored choices without
    // a flight. The petal number was set to 0 just before, so the basket is drawn without petals.
    addDiBu(false, nullptr, {});
    addHuaBian(false, nullptr, {});
    addHuaBan(false);
    addGuaJian(false, nullptr, {});
    addZhuangShi(false, nullptr, {});

    // The next button stays hidden until addTool1 shows it, so the decoration phase has to be
    // confirmed first.
    NuboButtonLayer::getInstance()->onNextVisible(false);
    onEye();
}

Node* BasketDressUpView::getBasket() const {
    Node* ui = getUINode();
    return ui ? ui->getChildByName(LookCatalog::kBasketName) : nullptr;
}

// Makes the girl blink by showing her eyelids briefly, over and over. If any node on the way to
// them is absent, the lookup is reported and the scene goes on without blinking.
void BasketDressUpView::onEye() {
    Node* ui = getUINode();
    Node* ren = ui ? ui->getChildByName(kRenName) : nullptr;
    Node* eyelids = ren ? ren->getChildByName(kYanPiName) : nullptr;
    if (!eyelids) {
        MissingLookups::report(MissingLookups::Kind::Node, kYanPiName);
        return;
    }
    // Hidden before the action starts, because the first SetVisible comes only after the wait. One
    // cycle takes 2 + 0.1 = 2.1 seconds.
    eyelids->setVisible(false);
    eyelids->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(kBlinkWait), SetVisible::create(true),
                         DelayTime::create(kBlinkDuration), SetVisible::create(false))));
}

void BasketDressUpView::onAddList(BASKET_DRESS_UP_LIST list) {
    if (BasketDressUpListView* view = listView_.get()) {
        view->onAddList(list);
    }
}

// Both shelves move left at once for 0.1 seconds: the tools go to x = -680 while the petals come
// from 680 to 0. The list is hidden first, as it belongs to the shelf that leaves.
void BasketDressUpView::addTool1() {
    MapManager::getInstance().onOpenMap(kMapStepOpened);
    TrophyManager::getInstance().onOpenTrophy(kTrophyEarned);
    NuboButtonLayer::getInstance()->onNextVisible(true);
    if (BasketDressUpListView* list = listView_.get()) {
        list->onListVisible(false);
    }
    if (BasketDressUpToolView* tools = toolView_.get()) {
        // Hiding follows the move in the sequence; done earlier, the shelf would vanish instead of
        // sliding out.
        tools->runAction(Sequence::create(MoveTo::create(kShelfSlideDuration, {kShelfAway, 0}),
                                          SetVisible::create(false)));
    }
    if (BasketDressUpTool1View* petals = tool1View_.get()) {
        petals->setVisible(true);
        // The callback runs only after the slide, so it holds a weak pointer and checks it instead
        // of relying on the shelf still being there.
        WeakPtr<BasketDressUpTool1View> shelf(petals);
        petals->runAction(
            Sequence::create(MoveTo::create(kShelfSlideDuration, {0, 0}), CallFunc::create([shelf] {
                                 if (BasketDressUpTool1View* view = shelf.get()) {
                                     view->onInitPage(false);
                                 }
                             })));
    }
}

// The confirm button is the only node this scene tests itself; a null node is passed on when the
// layout is not loaded.
bool BasketDressUpView::onTouchBegan(Touch* touch, Event*) {
    Node* ui = getUINode();
    return pressIfHit(ui ? ui->getChildByName(kSureName) : nullptr, touch);
}

// The release position is not looked at: once the press was accepted, letting go anywhere
// confirms.
void BasketDressUpView::onTouchEnded(Touch*, Event*) {
    NuboSoundManager::getInstance().onPlayEffect(NuboSoundManager::kClickSound);
    if (Node* sure = getClickNode()) {
        sure->setVisible(false);
    }
    addTool1();
}

ContentNeeds BasketDressUpView::contentNeeds() {
    std::string basket = std::string(LookCatalog::kBasketName) + "/";
    // The basket and the confirm button are marked as hit-tested: petals are dropped on the one,
    // the other is pressed. The eyelids are only looked up, by the path "ren/yanpi".
    LayoutNeed layout{.file = kLayoutFile,
                      .nodes = {{LookCatalog::kBasketName, LayoutNodeNeed::kAnyTag, true},
                                {std::string(kRenName) + "/" + kYanPiName},
                                {kSureName, LayoutNodeNeed::kAnyTag, true}}};
    for (const char* slot :
         {LookCatalog::kDiBuSlot, LookCatalog::kHuaBanSlot, LookCatalog::kHuaBianSlot,
          LookCatalog::kZhuangShiSlot, LookCatalog::kGuaJianSlot}) {
        layout.nodes.push_back({basket + slot});
    }
    return {.owner = "BasketDressUpView",
            .layouts = {{.file = kBackgroundFile}, layout},
            .sounds = {NuboSoundManager::kClickSound}};
}

}  // namespace nubo
