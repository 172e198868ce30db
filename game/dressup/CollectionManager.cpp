/*
 * Creates the card list on first use and keeps it in one heap object that is not deleted.
 */
#include "game/dressup/CollectionManager.h"

namespace nubo {

CollectionManager& CollectionManager::getInstance() {
    static CollectionManager* manager = [] {
        auto* created = new CollectionManager();
        created->onInitCollect();
        return created;
    }();
    return *manager;
}

void CollectionManager::onInitCollect() {
    for (int id = 1; id <= kCollectionCount; ++id) {
        collections_.push_back(COLLECTION_TYPE{id, false});
    }
}

// Clearing comes first because onInitCollect appends; otherwise 24 cards would result.
void CollectionManager::reset() {
    collections_.clear();
    onInitCollect();
}

}  // namespace nubo
