/*
 * Holds the trophy records in memory and has the progress saved whenever a flag changes.
 * onOpenTrophy marks a trophy as pending, and getIsNewOpenTrophy offers it to the pop-up hook
 * without clearing it; the pop-up itself resets the pending id.
 */
#include "game/dressup/TrophyManager.h"

#include "engine/base/Log.h"
#include "game/frame/NuboLocalManager.h"
#include "game/frame/ProgressRecords.h"

namespace nubo {

TrophyManager& TrophyManager::getInstance() {
    static TrophyManager* manager = [] {
        auto* created = new TrophyManager();
        created->onInitTrophy();
        return created;
    }();
    return *manager;
}

void TrophyManager::onInitTrophy() {
    for (int id = 1; id <= kTrophyCount; ++id) {
        trophies_.push_back(TROPHY_TYPE{id, false, false});
    }
}

void TrophyManager::onOpenTrophy(int id) {
    TROPHY_TYPE* trophy = findRecordById(trophies_, id);
    if (trophy == nullptr) {
        Log::print(kLogUnknownTrophy, id);
        return;
    }
    if (trophy->open) {
        return;
    }
    trophy->open = true;
    // Set before the write, so the pending id is already current when the progress is saved.
    setNewOpenTrophy(id);
    NuboLocalManager::getInstance().onWriteLocal();
}

void TrophyManager::changeTrophyPosition(int id, bool flag) {
    TROPHY_TYPE* trophy = findRecordById(trophies_, id);
    if (trophy == nullptr) {
        Log::print(kLogUnknownTrophy, id);
        return;
    }
    trophy->lock = flag;
    NuboLocalManager::getInstance().onWriteLocal();
}

TROPHY_TYPE TrophyManager::getTrophy(int id) const {
    const TROPHY_TYPE* trophy = findRecordById(trophies_, id);
    return trophy != nullptr ? *trophy : TROPHY_TYPE{id, false, false};
}

bool TrophyManager::getIsNewOpenTrophy() {
    if (getNewOpenTrophy() < 1) {
        return false;
    }
    // The hook is tested before the call because calling an empty std::function throws.
    if (!showOpenView_ || !showOpenView_()) {
        Log::print(kLogNoOpenView, getNewOpenTrophy());
        return false;
    }
    return true;
}

void TrophyManager::reset() {
    newOpenTrophy_ = 0;
    // onInitTrophy appends, so without this clear a reset would leave 14 records with each id
    // twice.
    trophies_.clear();
    onInitTrophy();
    showOpenView_ = nullptr;
}

}  // namespace nubo
