/*
 * Checks the trophy rules on the manager alone: what earning and placing a trophy change in
 * memory, what they write to the store file, and when a pending trophy holds up a scene switch.
 * The manager is a singleton that lives on from case to case, so the table tests reset it before
 * each one. A case then arranges the records directly, acts once, and compares the records, the
 * pending number and the saved rows.
 */
#include "game/dressup/TrophyManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/frame/ProgressStoreTest.h"

namespace nubo {
namespace {

using TrophyManagerTest = ProgressStoreTest;

TEST_F(TrophyManagerTest, FreshManagerHasSevenClosedUnplacedTrophies) {
    TrophyManager& manager = TrophyManager::getInstance();
    ASSERT_EQ(manager.getTrophies().size(), 7u);
    for (int id = 1; id <= 7; ++id) {
        // Ids count from 1 and the list from 0, so trophy 3 sits at index 2. The cases below
        // arrange their records by the same rule.
        EXPECT_EQ(manager.getTrophies()[id - 1].id, id);
        TROPHY_TYPE trophy = manager.getTrophy(id);
        EXPECT_FALSE(trophy.open || trophy.lock) << "trophy " << id;
    }
    EXPECT_EQ(manager.getNewOpenTrophy(), 0);
    // An id outside 1 to 7 gives back a closed, unplaced record that carries the id asked for, so
    // callers need no separate check for it.
    TROPHY_TYPE unknown = manager.getTrophy(8);
    EXPECT_EQ(unknown.id, 8);
    EXPECT_FALSE(unknown.open || unknown.lock);
}

// Each case starts from an empty store file and records arranged directly, so whatever the file
// holds afterwards was written by the action.
struct ChangeCase {
    const char* name;
    std::function<void(TrophyManager&)> arrange;
    std::function<void(TrophyManager&)> act;
    int trophy;
    bool open;
    bool lock;
    // The trophy waiting to be celebrated after the action, with 0 for none.
    int newOpenTrophy;
    // The row the save must leave in the file for the trophy, or nothing when no save happens.
    std::optional<std::pair<std::string, std::string>> savedRow;
};

TEST_F(TrophyManagerTest, OpeningAndPlacingFollowTheTrophyRules) {
    const std::vector<ChangeCase> cases = {
        {"earning a closed trophy opens it, makes it new and saves", [](TrophyManager&) {},
         [](TrophyManager& m) { m.onOpenTrophy(3); }, 3, true, false, 3,
         std::pair{"trophy3_open", "integer:1"}},
        {"earning an open trophy changes nothing and saves nothing",
         [](TrophyManager& m) { m.getTrophies()[2].open = true; },
         [](TrophyManager& m) { m.onOpenTrophy(3); }, 3, true, false, 0, std::nullopt},
        {"a second trophy replaces the one still waiting to be celebrated",
         [](TrophyManager& m) {
             // Trophy 1 is opened only in memory. Its row can reach the file only through the save
             // that trophy 2 causes, which shows that a save covers every trophy and not just the
             // one that changed.
             m.getTrophies()[0].open = true;
             m.setNewOpenTrophy(1);
         },
         [](TrophyManager& m) { m.onOpenTrophy(2); }, 2, true, false, 2,
         std::pair{"trophy1_open", "integer:1"}},
        {"placing a trophy locks it and saves the lock as the integer 1",
         [](TrophyManager& m) { m.getTrophies()[3].open = true; },
         [](TrophyManager& m) { m.changeTrophyPosition(4, true); }, 4, true, true, 0,
         std::pair{"trophy4_lock", "integer:1"}},
        {"clearing the lock saves the integer 0",
         [](TrophyManager& m) {
             m.getTrophies()[3] = TROPHY_TYPE{4, true, true};
         },
         [](TrophyManager& m) { m.changeTrophyPosition(4, false); }, 4, true, false, 0,
         std::pair{"trophy4_lock", "integer:0"}},
        {"an unknown trophy is neither earned nor placed", [](TrophyManager&) {},
         [](TrophyManager& m) {
             // Two different bad ids, one above the range and one below it, so that the two log
             // lines checked after the loop can be told apart.
             m.onOpenTrophy(8);
             m.changeTrophyPosition(0, true);
         },
         8, false, false, 0, std::nullopt},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TrophyManager& manager = TrophyManager::getInstance();
        // Drops what the case before left in the records and in the pending number.
        manager.reset();
        c.arrange(manager);
        c.act(manager);
        TROPHY_TYPE trophy = manager.getTrophy(c.trophy);
        EXPECT_EQ(trophy.open, c.open);
        EXPECT_EQ(trophy.lock, c.lock);
        EXPECT_EQ(manager.getNewOpenTrophy(), c.newOpenTrophy);
        Rows written = rows();
        if (c.savedRow) {
            // Forty rows cover the whole saved progress, so a save that wrote only the trophy's
            // own row would fail here even with the right value in it.
            EXPECT_EQ(written.size(), 40u) << "a save writes the whole snapshot";
            EXPECT_EQ(written[c.savedRow->first], c.savedRow->second);
        } else {
            EXPECT_TRUE(written.empty());
        }
        // Without this the rows of one case would still be there in the next, and a case that
        // expects no save could not tell.
        clearFile();
    }
    EXPECT_TRUE(Log::contains("trophy: no trophy with id 8"));
    EXPECT_TRUE(Log::contains("trophy: no trophy with id 0"));
}

// None installs no callback at all, while Fails installs one that is called and reports that no
// pop-up came up.
enum class Hook { None, Shows, Fails };

struct NewOpenCase {
    int newOpenTrophy;
    Hook hook;
    bool expected;
    int hookCalls;
};

// The answer is true only if the pending number is above zero, a callback is set and that callback
// returns true. For 0 and -1 the callback is not even called; with 3 and a failing one it is
// called once and the switch goes ahead.
TEST_F(TrophyManagerTest, SwitchGivesWayOnlyWhenThePendingTrophysPopUpIsShown) {
    const std::vector<NewOpenCase> cases = {
        {0, Hook::Shows, false, 0}, {-1, Hook::Shows, false, 0}, {3, Hook::Shows, true, 1},
        {1, Hook::Shows, true, 1},  {3, Hook::Fails, false, 1},  {3, Hook::None, false, 0},
    };
    for (const NewOpenCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "new " << c.newOpenTrophy << " hook " << static_cast<int>(c.hook));
        TrophyManager& manager = TrophyManager::getInstance();
        // The reset has to drop the callback too. The old one refers to the counter of a finished
        // case, and the last case counts on none being set.
        manager.reset();
        int calls = 0;
        if (c.hook != Hook::None) {
            // The counter is captured by reference so that the test sees the calls, the answer by
            // value.
            manager.setShowOpenView([&calls, shows = c.hook == Hook::Shows] {
                ++calls;
                return shows;
            });
        }
        manager.setNewOpenTrophy(c.newOpenTrophy);
        EXPECT_EQ(manager.getIsNewOpenTrophy(), c.expected);
        EXPECT_EQ(calls, c.hookCalls);
        // Asking leaves the number as it was, even when the callback reports success.
        EXPECT_EQ(manager.getNewOpenTrophy(), c.newOpenTrophy) << "only the pop-up celebrates";
    }
    EXPECT_TRUE(Log::contains("trophy: no pop-up to celebrate trophy 3"));
    // Neither setting the pending number nor asking about it saves anything.
    EXPECT_TRUE(rows().empty());
}

}  // namespace
}  // namespace nubo
