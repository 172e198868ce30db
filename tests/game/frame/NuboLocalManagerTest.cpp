/*
 * Checks how progress is loaded from and saved to the key-value store. Loading fills the data,
 * map, collection and trophy singletons; saving writes their current state under keys made of a
 * prefix, an id and a suffix. The tests put values in the store or in the singletons, run one
 * direction or both, and compare the other side. Map steps are special: a load opens them whatever
 * is stored, so a later save writes them as open.
 */
#include "game/frame/NuboLocalManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/frame/ProgressStoreTest.h"

namespace nubo {
namespace {

using Keys = NuboLocalManager;

std::string key(const char* prefix, int id, const char* suffix) {
    return NuboLocalManager::itemKey(prefix, id, suffix);
}

class NuboLocalManagerTest : public ProgressStoreTest {
protected:
    static void load() { NuboLocalManager::getInstance().onReadLocal(); }
    static void save() { NuboLocalManager::getInstance().onWriteLocal(); }

    // Ids start at 1, while the lists used further down are indexed from 0. Both flags must be set
    // for a step to count as open.
    static void expectEveryStepOpenAndBuyOpen() {
        for (int id = 1; id <= MapManager::kMapCount; ++id) {
            MAP_TYPE map = MapManager::getInstance().getMap(id);
            EXPECT_TRUE(map.open && map.buyOpen) << "step " << id;
        }
    }
};

// The coin and video counts are set to other values first, so the zeros afterwards must come from
// the load and not from a fresh record.
TEST_F(NuboLocalManagerTest, FirstRunStartsFromTheDefaultsWithEveryStepOpen) {
    NuboData::getInstance().setCoinNum(99);
    NuboData::getInstance().setRewardVideoStepNum(4);
    load();
    EXPECT_EQ(NuboData::getInstance().getCoinNum(), 0);
    EXPECT_EQ(NuboData::getInstance().getRewardVideoStepNum(), 0);
    expectEveryStepOpenAndBuyOpen();
    for (const COLLECTION_TYPE& card : CollectionManager::getInstance().getCollections()) {
        EXPECT_FALSE(card.open) << "card " << card.id;
    }
    for (const TROPHY_TYPE& trophy : TrophyManager::getInstance().getTrophies()) {
        EXPECT_FALSE(trophy.open || trophy.lock) << "trophy " << trophy.id;
    }
    EXPECT_TRUE(rows().empty()) << "a load must not write";
}

// The kinds of stored value include a text that is not a boolean at all, and none may close a step
// or upset the load.
TEST_F(NuboLocalManagerTest, LoadOpensEveryStepWhateverTheKeysHold) {
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> cases = {
        {"absent", [](const std::string&) {}},
        {"false", [](const std::string& k) { store().setBoolForKey(k, false); }},
        {"true", [](const std::string& k) { store().setBoolForKey(k, true); }},
        {"integer 0", [](const std::string& k) { store().setIntegerForKey(k, 0); }},
        {"text", [](const std::string& k) { store().setStringForKey(k, "closed"); }},
    };
    // The store keeps its rows between cases, so "absent" has to come first; the later cases
    // overwrite the same keys.
    for (const auto& [name, write] : cases) {
        SCOPED_TRACE(name);
        // Closes the steps again, otherwise the flags opened by the previous case would make this
        // one pass.
        MapManager::getInstance().reset();
        for (int id = 1; id <= MapManager::kMapCount; ++id) {
            write(key(Keys::kMapPrefix, id, Keys::kMapOpenSuffix));
            write(key(Keys::kMapPrefix, id, Keys::kMapBuyOpenSuffix));
        }
        load();
        expectEveryStepOpenAndBuyOpen();
    }
}

// The load changes only the records, and the save then replaces the stored false values: 6 steps
// with 2 keys each make 12 rows.
TEST_F(NuboLocalManagerTest, SaveRightAfterLoadWritesTrueUnderAllTwelveMapKeys) {
    for (int id = 1; id <= MapManager::kMapCount; ++id) {
        store().setBoolForKey(key(Keys::kMapPrefix, id, Keys::kMapOpenSuffix), false);
    }
    load();
    save();
    Rows written = rows();
    int mapKeys = 0;
    for (const auto& [name, value] : written) {
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        if (name.rfind(Keys::kMapPrefix, 0) == 0) {
            ++mapKeys;
            // Booleans are kept as integers, so true reads back as integer 1.
            EXPECT_EQ(value, "integer:1") << name;
        }
    }
    EXPECT_EQ(mapKeys, 12);
    EXPECT_EQ(written.count("map6_buy_open"), 1u);
}

// The flag may be stored as a plain number: 0 is false, and 1 and 7 are both true.
TEST_F(NuboLocalManagerTest, TrophyLockSavedAsIntegerLoadsAsBoolean) {
    const std::vector<std::pair<int, bool>> cases = {{1, true}, {0, false}, {7, true}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        store().setIntegerForKey(key(Keys::kTrophyPrefix, 2, Keys::kTrophyLockSuffix), stored);
        // Opens the store anew so that the load gets the value from what was saved.
        reopen();
        load();
        EXPECT_EQ(TrophyManager::getInstance().getTrophy(2).lock, expected);
        EXPECT_FALSE(TrophyManager::getInstance().getTrophy(3).lock) << "absent reads as false";
    }
}

// Sets a few records to values unlike their neighbours', so that a key written for the wrong id or
// field would show up.
TEST_F(NuboLocalManagerTest, SnapshotHasEveryKeyWithItsTypeAndSurvivesARestart) {
    NuboData::getInstance().setCoinNum(350);
    NuboData::getInstance().setRewardVideoStepNum(3);
    // Index 4 is the card with id 5, stored as collection5_open; likewise map index 5 is step 6.
    CollectionManager::getInstance().getCollections()[4].open = true;
    TrophyManager::getInstance().getTrophies()[0] = TROPHY_TYPE{1, true, true};
    TrophyManager::getInstance().getTrophies()[1] = TROPHY_TYPE{2, true, false};
    MapManager::getInstance().getMaps()[5].buyOpen = true;
    save();

    Rows written = rows();
    // Two counters, 6 steps with 2 flags, 12 cards with 1 flag and 7 trophies with 2 flags make 40
    // rows.
    EXPECT_EQ(written.size(), 2u + 12u + 12u + 14u);
    EXPECT_EQ(written["coin"], "integer:350");
    EXPECT_EQ(written["rewardVideoStepNum"], "integer:3");
    // No load came before this save, so the step still has its closed default and only the flag
    // set above is 1.
    EXPECT_EQ(written["map6_open"], "integer:0");
    EXPECT_EQ(written["map6_buy_open"], "integer:1");
    EXPECT_EQ(written["collection5_open"], "integer:1");
    EXPECT_EQ(written["collection12_open"], "integer:0");
    EXPECT_EQ(written["trophy1_lock"], "integer:1");
    EXPECT_EQ(written["trophy1_open"], "integer:1");
    EXPECT_EQ(written["trophy2_lock"], "integer:0");
    EXPECT_EQ(written["trophy7_open"], "integer:0");

    // A new run: the records start over and are loaded from the reopened file.
    NuboData::getInstance().reset();
    CollectionManager::getInstance().reset();
    TrophyManager::getInstance().reset();
    load();
    EXPECT_EQ(NuboData::getInstance().getCoinNum(), 350);
    EXPECT_EQ(NuboData::getInstance().getRewardVideoStepNum(), 3);
    EXPECT_TRUE(CollectionManager::getInstance().getCollections()[4].open);
    EXPECT_FALSE(CollectionManager::getInstance().getCollections()[5].open);
    TROPHY_TYPE placed = TrophyManager::getInstance().getTrophy(1);
    TROPHY_TYPE drifting = TrophyManager::getInstance().getTrophy(2);
    // Trophy 1 has both flags and trophy 2 only open, which shows that the two are stored
    // independently.
    EXPECT_TRUE(placed.open && placed.lock);
    EXPECT_TRUE(drifting.open && !drifting.lock);
    EXPECT_FALSE(TrophyManager::getInstance().getTrophy(3).open);
}

// A save depends only on the records, so repeating it must neither add rows nor change values.
TEST_F(NuboLocalManagerTest, TwoWritesInARowGiveTheSameContents) {
    NuboData::getInstance().setCoinNum(12);
    TrophyManager::getInstance().getTrophies()[3].lock = true;
    CollectionManager::getInstance().getCollections()[0].open = true;
    save();
    Rows first = rows();
    save();
    EXPECT_EQ(rows(), first);
}

// Needs no store, hence a plain test. These spellings are the format of existing saves: with a
// changed prefix, suffix or number format, stored progress would no longer be found.
TEST(NuboLocalManagerKeys, ItemKeysAreThePrefixTheDecimalIdAndTheSuffix) {
    EXPECT_EQ(key(Keys::kMapPrefix, 3, Keys::kMapOpenSuffix), "map3_open");
    EXPECT_EQ(key(Keys::kMapPrefix, 1, Keys::kMapBuyOpenSuffix), "map1_buy_open");
    EXPECT_EQ(key(Keys::kCollectionPrefix, 12, Keys::kCollectionOpenSuffix), "collection12_open");
    EXPECT_EQ(key(Keys::kTrophyPrefix, 7, Keys::kTrophyLockSuffix), "trophy7_lock");
    EXPECT_EQ(key(Keys::kTrophyPrefix, 5, Keys::kTrophyOpenSuffix), "trophy5_open");
}

}  // namespace
}  // namespace nubo
