/*
 * Checks which collection cards are open, first in a fresh manager and then after a load. The load
 * test writes flags to the store, reopens it and only then has the local manager read it, so the
 * cards take their state from saved values.
 */
#include "game/dressup/CollectionManager.h"

#include <gtest/gtest.h>

#include "game/frame/NuboLocalManager.h"
#include "game/frame/ProgressStoreTest.h"

namespace nubo {
namespace {

using CollectionManagerTest = ProgressStoreTest;

TEST_F(CollectionManagerTest, FreshManagerHasTwelveClosedCards) {
    const std::vector<COLLECTION_TYPE>& cards = CollectionManager::getInstance().getCollections();
    ASSERT_EQ(cards.size(), 12u);
    for (int id = 1; id <= 12; ++id) {
        EXPECT_EQ(cards[id - 1].id, id);
        EXPECT_FALSE(cards[id - 1].open) << "card " << id;
    }
}

TEST_F(CollectionManagerTest, LoadedCardIsExactlyTheSavedFlag) {
    store().setBoolForKey("collection1_open", true);
    store().setBoolForKey("collection2_open", false);
    store().setBoolForKey("collection12_open", true);
    reopen();
    NuboLocalManager::getInstance().onReadLocal();
    const std::vector<COLLECTION_TYPE>& cards = CollectionManager::getInstance().getCollections();
    // Card 2 has a saved false and cards 3 to 11 have no key; both kinds must come out closed.
    for (const COLLECTION_TYPE& card : cards) {
        EXPECT_EQ(card.open, card.id == 1 || card.id == 12) << "card " << card.id;
    }
}

}  // namespace
}  // namespace nubo
