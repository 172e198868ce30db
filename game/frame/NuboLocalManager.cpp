/*
 * Copies progress between the settings store and the in-memory records. Reading fills NuboData and
 * the lists of the map, collection and trophy managers; writing walks the same lists and stores
 * them again. Both directions build per-item keys through itemKey with the same constants, which
 * keeps them matched. Reading has to come before the first write, or default values would replace
 * the saved progress.
 */
#include "game/frame/NuboLocalManager.h"

#include "engine/storage/SettingsStore.h"
#include "game/dressup/CollectionManager.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboData.h"
#include "game/steps/MapManager.h"

namespace nubo {

NuboLocalManager& NuboLocalManager::getInstance() {
    static NuboLocalManager* manager = new NuboLocalManager();
    return *manager;
}

// The id is neither padded nor checked, so ids must be unique under one prefix, or two items would
// share an entry.
std::string NuboLocalManager::itemKey(const char* prefix, int id, const char* suffix) {
    return prefix + std::to_string(id) + suffix;
}

void NuboLocalManager::onReadLocal() {
    SettingsStore& store = SettingsStore::getInstance();
    NuboData& data = NuboData::getInstance();
    data.setCoinNum(store.getIntegerForKey(kCoinKey));
    data.setRewardVideoStepNum(store.getIntegerForKey(kRewardVideoStepNumKey));
    // Every step is playable from the first run on, so the saved step flags are never consulted.
    for (MAP_TYPE& map : MapManager::getInstance().getMaps()) {
        map.open = true;
        map.buyOpen = true;
    }
    for (COLLECTION_TYPE& card : CollectionManager::getInstance().getCollections()) {
        card.open = store.getBoolForKey(itemKey(kCollectionPrefix, card.id, kCollectionOpenSuffix));
    }
    // The lock flag is saved as an integer and read back as a boolean; the store reads any
    // non-zero integer as true.
    for (TROPHY_TYPE& trophy : TrophyManager::getInstance().getTrophies()) {
        trophy.lock = store.getBoolForKey(itemKey(kTrophyPrefix, trophy.id, kTrophyLockSuffix));
        trophy.open = store.getBoolForKey(itemKey(kTrophyPrefix, trophy.id, kTrophyOpenSuffix));
    }
}

// Nothing is removed from the store here, so an id that has left its list keeps its old entries.
void NuboLocalManager::onWriteLocal() {
    SettingsStore& store = SettingsStore::getInstance();
    NuboData& data = NuboData::getInstance();
    store.setIntegerForKey(kCoinKey, data.getCoinNum());
    store.setIntegerForKey(kRewardVideoStepNumKey, data.getRewardVideoStepNum());
    for (const MAP_TYPE& map : MapManager::getInstance().getMaps()) {
        store.setBoolForKey(itemKey(kMapPrefix, map.id, kMapOpenSuffix), map.open);
        store.setBoolForKey(itemKey(kMapPrefix, map.id, kMapBuyOpenSuffix), map.buyOpen);
    }
    for (const COLLECTION_TYPE& card : CollectionManager::getInstance().getCollections()) {
        store.setBoolForKey(itemKey(kCollectionPrefix, card.id, kCollectionOpenSuffix), card.open);
    }
    for (const TROPHY_TYPE& trophy : TrophyManager::getInstance().getTrophies()) {
        // A locked trophy 2 is saved as trophy2_lock with the value 1, which onReadLocal turns
        // back into true.
        store.setIntegerForKey(itemKey(kTrophyPrefix, trophy.id, kTrophyLockSuffix),
                               trophy.lock ? 1 : 0);
        store.setBoolForKey(itemKey(kTrophyPrefix, trophy.id, kTrophyOpenSuffix), trophy.open);
    }
}

}  // namespace nubo
