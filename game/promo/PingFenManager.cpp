/*
 * Rations the rating prompt with a showing counter and a lock flag. An attempt sets the lock,
 * clears the counter and leaves a delayed action on the running scene to lift the lock; only then
 * is the stored acceptance read, so both kinds of player go through the same cycle.
 */
#include "game/promo/PingFenManager.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "game/frame/NuboLocalManager.h"
#include "game/frame/NuboUiLayer.h"
#include "game/promo/PingFenView.h"

namespace nubo {

PingFenManager* PingFenManager::getInstance() {
    static PingFenManager* instance = new PingFenManager();
    return instance;
}

bool PingFenManager::check_add_pingfen() {
    // The value before the increment is tested: successive calls see 0, 1, 2, so the third passes.
    // Showings during the lock are counted too.
    int counted = count_++;
    if (counted < kShowingsBeforePrompt || getIsChuXian()) {
        return false;
    }
    setIsChuXian(true);
    count_ = 0;
    if (Scene* scene = Director::getInstance().getRunningScene()) {
        scene->runAction(Sequence::create(DelayTime::create(kLockSeconds), CallFunc::create([] {
                                              getInstance()->setIsChuXian(false);
                                          })));
    }
    if (SettingsStore::getInstance().getBoolForKey(NuboLocalManager::kHasPingFenKey, false)) {
        return false;
    }
    NuboUiLayer::getInstance()->addChild(PingFenView::create());
    return true;
}

void PingFenManager::reset() {
    count_ = 0;
    isChuXian_ = false;
}

}  // namespace nubo
