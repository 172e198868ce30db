/*
 * Checks which items are locked, how an advertisement unlocks them, and what happens when the
 * player or the host breaks off halfway. A tap on a locked item records it as the open lock and
 * starts its kind of advertisement; when that ends properly, a short delay passes and the badge
 * comes off with a sparkle and a chime. The table tests look at the shipped entries one by one,
 * the list tests play whole sequences against a simulated host, and the last test does the same
 * for a tool on a shelf.
 */
#include "game/host/NuboLockManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SimulatedHost.h"
#include "engine/host/HostCalls.h"
#include "engine/particles/ParticleSystem.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/host/LockView.h"
#include "game/host/NativeEntryPoints.h"
#include "game/toolkit/NuboListView.h"
#include "support/CaseNames.h"
#include "support/SamplePackStage.h"
#include "tests/game/toolkit/ShelfStage.h"

namespace nubo {
namespace {

constexpr const char* kIconPicture = "demo/xiangzao.png";
constexpr const char* kWallList = "icon_dressup_qiang";
constexpr const char* kDressList = "icon_dressup_girl_lianyiqun";

enum class Unlock { Free, Interstitial, Video };

struct LockCase {
    std::string key;
    int num;
    Unlock expected;
    // The label becomes part of the test's name, for instance "huaban 2 interstitial". Names
    // within a suite must differ, which the key and number together ensure.
    std::string label() const {
        const char* kind = expected == Unlock::Free           ? "free"
                           : expected == Unlock::Interstitial ? "interstitial"
                                                              : "video";
        return key + " " + std::to_string(num) + " " + kind;
    }
};

// The lock table as the game ships it, list by list, with the free items round each list's
// locked ones: 1 and 2 of every list and the first number past its last lock.
std::vector<LockCase> lockTable() {
    constexpr Unlock I = Unlock::Interstitial;
    constexpr Unlock V = Unlock::Video;
    constexpr Unlock F = Unlock::Free;
    struct Row {
        const char* key;
        std::vector<std::pair<int, Unlock>> items;
    };
    // The locked entries add up to 2 for huaban, 3 for each of ten lists, 4 for each of four lists
    // and 7 for the dresses: 2 + 30 + 16 + 7 = 55, the size checked further down. The last row has
    // no locks, though its numbers 3 and 5 are locked in other lists. A changed lock has to be
    // changed here too.
    const std::vector<Row> rows = {
        {"huaban", {{1, F}, {2, I}, {3, F}, {4, F}, {5, V}, {6, F}}},
        {"icon_basket_dressup_dibu", {{1, F}, {2, F}, {3, I}, {4, I}, {5, V}, {6, F}}},
        {"icon_basket_dressup_huabian", {{1, F}, {2, F}, {3, I}, {4, I}, {5, V}, {6, F}}},
        {"icon_basket_dressup_guajian", {{1, F}, {2, F}, {3, I}, {4, I}, {5, V}, {6, F}}},
        {"icon_basket_dressup_zhuangshi", {{1, F}, {2, F}, {3, I}, {4, I}, {5, V}, {6, F}}},
        {"icon_dressup_qiang", {{1, F}, {2, F}, {3, I}, {4, I}, {5, V}, {6, F}}},
        {"icon_dressup_dimian", {{1, F}, {2, F}, {3, I}, {4, I}, {5, V}, {6, F}}},
        {"icon_dressup_litai", {{1, F}, {2, F}, {3, I}, {4, I}, {5, V}, {6, F}}},
        {"icon_dressup_hualan", {{1, F}, {2, F}, {3, I}, {4, I}, {5, V}, {6, F}}},
        {"icon_dressup_caidai", {{1, F}, {2, F}, {3, I}, {4, I}, {5, V}, {6, F}}},
        {"icon_dressup_zhuozi", {{1, F}, {2, F}, {3, I}, {4, I}, {5, V}, {6, F}}},
        {"icon_dressup_girl_xiezi", {{1, F}, {2, F}, {3, I}, {4, I}, {5, I}, {6, V}, {7, F}}},
        {"icon_dressup_girl_toushi", {{1, F}, {2, F}, {3, I}, {4, I}, {5, I}, {6, V}, {7, F}}},
        {"icon_dressup_girl_xianglian", {{1, F}, {2, F}, {3, I}, {4, I}, {5, I}, {6, V}, {7, F}}},
        {"icon_dressup_girl_toufa", {{1, F}, {2, F}, {3, I}, {4, I}, {5, I}, {6, V}, {7, F}}},
        {kDressList,
         {{1, F}, {2, F}, {3, I}, {4, I}, {5, I}, {6, I}, {7, I}, {8, V}, {9, V}, {10, F}}},
        {"icon_dressup_girl_yanjing", {{1, F}, {3, F}, {5, F}}},
    };
    std::vector<LockCase> cases;
    for (const Row& row : rows) {
        for (const auto& [num, expected] : row.items) {
            cases.push_back({row.key, num, expected});
        }
    }
    return cases;
}

class LockTable : public ::testing::TestWithParam<LockCase> {
protected:
    // Both advertisements ready, so that the tap shows whichever the item's entry names.
    void readyBoth() {
        // With one flag unset, a tap could fail for lack of an advertisement, or pass without a
        // real choice between the two.
        native().setInterstitialSuccess(true);
        native().setRewardVideoSuccess(true);
    }
    static NuboData& native() { return NuboData::getInstance(); }

    test::SamplePackStage stage;
};

// The petal tools are shelf nodes keyed by name and tag; every other key is a list's icon name.
TEST_P(LockTable, ItemIsBadgedAndATapAsksForItsAdvertisement) {
    const LockCase& c = GetParam();
    const bool locked = c.expected != Unlock::Free;
    NuboLockManager& locks = NuboLockManager::getInstance();
    Node* item = nullptr;
    if (c.key == "huaban") {
        item = Sprite::create(kIconPicture);
        item->setName(c.key);
        item->setTag(c.num);
        // A plain node gets its lock from this call, which looks at the name and tag, so both must
        // be set before it.
        locks.addNodeLock(item);
        EXPECT_EQ(locks.getNodeIsLock(item), locked);
        readyBoth();
        if (locked) {
            locks.onClickNodeLock(item);
        }
    } else {
        auto* icon = create<NuboListIconView>();
        icon->setIconName(c.key);
        icon->setIconNum(c.num);
        icon->addFile(kIconPicture);
        // No call to addNodeLock here: a list icon has to know its lock from its name and number
        // by the time its picture is added.
        EXPECT_EQ(icon->getIsLock(), locked);
        readyBoth();
        if (locked) {
            NuboListIconView::askLockManager(icon, true);
        }
        item = icon;
    }
    // The item was never given a parent, so this reference keeps it alive through the checks
    // below.
    RefPtr<Node> keep(item);
    EXPECT_EQ(item->getChildByName(LockView::kViewName) != nullptr, locked);
    HostCalls& host = HostCalls::getInstance();
    // Each comparison also covers the negative case: a locked item starts one kind and not the
    // other, and a free item starts neither.
    EXPECT_EQ(host.wasCalled("showInterstitial"), c.expected == Unlock::Interstitial);
    EXPECT_EQ(host.wasCalled("showRewardVideo"), c.expected == Unlock::Video);
    EXPECT_EQ(native().getOpenLock(), locked ? item : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Items, LockTable, ::testing::ValuesIn(lockTable()),
                         [](const testing::TestParamInfo<LockCase>& info) {
                             return test::caseName(info.param.label());
                         });

// The order is part of the check. After the two huaban entries come ten lists with their number 3
// at 2 to 11, number 4 at 12 to 21 and number 5 at 22 to 31, then sixteen entries for four lists,
// then the dresses from 48 to 54.
TEST(LockTableOrder, FiftyFiveEntriesListByListThenNumberByNumber) {
    test::GameStage stage;
    const std::vector<LOCK_TYPE>& locks = NuboLockManager::getInstance().getLocks();
    ASSERT_EQ(locks.size(), 55u);
    auto entry = [&](std::size_t i) { return locks[i].key + " " + std::to_string(locks[i].num); };
    EXPECT_EQ(entry(0), "huaban 2");
    EXPECT_EQ(entry(1), "huaban 5");
    EXPECT_EQ(entry(2), "icon_basket_dressup_dibu 3");
    EXPECT_EQ(entry(11), "icon_dressup_zhuozi 3");
    EXPECT_EQ(entry(12), "icon_basket_dressup_dibu 4");
    EXPECT_EQ(entry(31), "icon_dressup_zhuozi 5");
    EXPECT_EQ(entry(32), "icon_dressup_girl_xiezi 3");
    EXPECT_EQ(entry(47), "icon_dressup_girl_toufa 6");
    EXPECT_EQ(entry(48), std::string(kDressList) + " 3");
    EXPECT_EQ(entry(54), std::string(kDressList) + " 9");
}

// A list of one kind of item on the sample pack, in the main layer as a dress-up step shows it,
// with the simulated host playing the advertisements.
class LockedList : public ::testing::Test {
protected:
    static constexpr Size kArea{150, 400};
    // Times in seconds after which the simulated host reports its advertisements ready, and for
    // which each kind plays. The tests add these up to land before or after an event, so changing
    // one moves them all.
    static constexpr float kAdsReady = 1.0f;
    static constexpr float kInterstitialSeconds = 2.0f;
    static constexpr float kVideoSeconds = 3.0f;

    static SimulatedHostConfig hostConfig(bool videoClosedEarly) {
        SimulatedHostConfig config;
        config.adsReadyDelay = kAdsReady;
        config.interstitialSeconds = kInterstitialSeconds;
        config.videoSeconds = kVideoSeconds;
        config.videoClosedEarly = videoClosedEarly;
        return config;
    }

    // Builds icons numbered 1 to count, all with the same picture, so that the key and number
    // alone decide the locks. It can be called again after a scene change to get new icons for the
    // same items.
    void showList(const char* key, int count) {
        list = create<NuboListView>();
        list->addFrame(kArea, kArea)->setPosition(400, 200);
        list->setIsDroped(true);
        std::vector<NuboListIconView*> icons;
        for (int num = 1; num <= count; ++num) {
            auto* icon = create<NuboListIconView>();
            icon->setIconName(key);
            icon->setIconNum(num);
            icon->addFile(kIconPicture);
            icons.push_back(icon);
        }
        list->addIconView(&icons, LIST_VERTICAL);
        NuboMainLayer::getInstance()->addUINode(list.get());
    }

    // A new run of the game; the old host goes first, since it takes every host method with it.
    void restart(bool videoClosedEarly) {
        list = nullptr;
        // The old stage must be gone before the next line. Assigning over it would build the new
        // stage first and destroy the old one afterwards, and the old host would then take the new
        // host's methods away.
        stage.reset();
        stage = std::make_unique<test::SamplePackStage>(hostConfig(videoClosedEarly));
    }
    // Items count from 1 and the vector from 0, so num has to lie between 1 and the count given to
    // showList.
    NuboListIconView* icon(int num) const {
        return list->getIcons()[static_cast<std::size_t>(num - 1)].get();
    }
    bool badged(int num) const { return icon(num)->getChildByName(LockView::kViewName) != nullptr; }
    // Scrolls the list until the icon is in the middle of its area, then taps it.
    void tap(int num) {
        scrollTo(num);
        stage->tap(test::SamplePackStage::worldOf(icon(num)));
    }
    void scrollTo(int num) {
        TableView* table = list->getTableView();
        // Despite its name this is the middle of the cell, measured upwards from the bottom of the
        // content. With 9 icons 100 high, item 3 lies at 900 - 250 = 650, and the offset 200 - 650
        // = -450 brings it to 200, the middle of the 400 high area. The sum assumes icons of equal
        // height.
        const float cellTop = table->getContainer()->getContentSize().height -
                              (num - 0.5f) * list->getIconSize(num - 1).height;
        table->setContentOffset({0, kArea.height / 2 - cellTop});
        stage->step();
    }
    // The player leaves for the map: the list and its icons go with the scene.
    void leaveForTheMap() {
        // This reference would keep the list and its icons alive after the scene has let go of
        // them, so it is dropped first.
        list = nullptr;
        NuboScreenManager::getInstance().changeScene(CS_MAP, false);
    }
    // Still locked, and no chime ever played for an unlock.
    void expectNothingUnlocked(const char* key, int num) const {
        EXPECT_TRUE(NuboLockManager::getInstance().getIsLock(key, num));
        EXPECT_EQ(stage->plays(NuboLockManager::kUnlockSound), 0);
    }
    // Counts the particle systems directly in the effect layer. Others may be there already, so a
    // test compares the count before and after.
    std::size_t sparkles() const {
        std::size_t n = 0;
        for (Node* child : NuboEffectLayer::getInstance()->getChildren()) {
            n += dynamic_cast<ParticleSystem*>(child) != nullptr;
        }
        return n;
    }
    NuboData& data = NuboData::getInstance();
    std::unique_ptr<test::SamplePackStage> stage =
        std::make_unique<test::SamplePackStage>(hostConfig(false));
    // Declared after the stage, so it is destroyed first and the list is released while the stage
    // still stands.
    RefPtr<NuboListView> list;
};

TEST_F(LockedList, WallDesignsThreeToFiveAreBadgedAndAnInterstitialUnlocksOneAfterItCloses) {
    showList(kWallList, 9);
    for (int num = 1; num <= 9; ++num) {
        EXPECT_EQ(badged(num), num >= 3 && num <= 5) << "item " << num;
    }
    stage->advance(kAdsReady + 0.1f);
    ASSERT_TRUE(data.getInterstitialSuccess());
    tap(3);
    EXPECT_EQ(data.getOpenLock(), icon(3));
    EXPECT_NE(stage->scene()->getChildByName(SimulatedHost::kInterstitialNodeName), nullptr);
    // The advertisement ends at 2 s, so this stops about 0.05 s into the 0.2 s delay, when the
    // badge must still be there. The next advance, of 0.2 s, goes past the end of the delay.
    stage->advance(kInterstitialSeconds + 0.05f);
    EXPECT_TRUE(badged(3)) << "the lock comes off 0.2 s after the advertisement";
    const std::size_t sparklesBefore = sparkles();
    stage->advance(NuboLockManager::kUnlockDelay);
    EXPECT_FALSE(badged(3));
    EXPECT_FALSE(icon(3)->getIsLock());
    EXPECT_FALSE(NuboLockManager::getInstance().getIsLock(kWallList, 3));
    EXPECT_EQ(data.getOpenLock(), nullptr);
    EXPECT_EQ(sparkles(), sparklesBefore + 1);
    EXPECT_EQ(stage->plays(NuboLockManager::kUnlockSound), 1);
    EXPECT_TRUE(badged(4) && badged(5));
}

TEST_F(LockedList, BadgesAreDrawnAfreshWhenTheirCellsComeBackAndAnUnlockStaysAway) {
    showList(kDressList, 12);
    stage->advance(kAdsReady + 0.1f);
    tap(3);
    stage->advance(kInterstitialSeconds + NuboLockManager::kUnlockDelay + 0.1f);
    ASSERT_FALSE(badged(3));
    // Holding the old picture keeps its memory from being reused, so a different address further
    // down proves that a new picture was made.
    RefPtr<Node> oldPicture(
        icon(8)->getChildByName(LockView::kViewName)->getChildByName(LockView::kLockName));
    // Going to both ends and back sends the cells out of view and has them filled again. The
    // unlocked item 3 must not get its badge back on the way.
    scrollTo(12);
    scrollTo(1);
    scrollTo(8);
    Node* badge = icon(8)->getChildByName(LockView::kViewName);
    ASSERT_NE(badge, nullptr);
    EXPECT_NE(badge->getChildByName(LockView::kLockName), oldPicture.get());
    EXPECT_FALSE(badged(3));
    EXPECT_FALSE(icon(3)->getIsLock());
    EXPECT_TRUE(badged(4));
}

TEST_F(LockedList, ALockedItemCannotBePulledOutButAFreeOneCan) {
    showList(kWallList, 9);
    auto pullOut = [this](int num) {
        scrollTo(num);
        const Vec2 from = test::SamplePackStage::worldOf(icon(num));
        stage->press(from);
        // Ten moves of 15 points pull the item 150 points to the left.
        for (int i = 1; i <= 10; ++i) {
            stage->move(from + Vec2{-15.0f * i, 0});
        }
        // Looked up while the finger is still down, since the drag view belongs to the drag. The
        // half second after the release lets things settle before the next pull.
        const bool dragged = NuboEffectLayer::getInstance()->getChildByName(
                                 NuboEffectLayer::kDropViewName) != nullptr;
        stage->release(from + Vec2{-150, 0});
        stage->advance(0.5f);
        return dragged;
    };
    // Both items sit in the same list with the same drag setting, so the lock is what makes the
    // difference.
    EXPECT_FALSE(pullOut(3));
    EXPECT_TRUE(pullOut(2));
}

TEST_F(LockedList, NoAdvertisementReadyMeansTheTapIsIgnored) {
    showList(kDressList, 9);
    // Item 3 needs an interstitial and item 8 a video. Both taps come within the first second,
    // before the host has reported either, and neither leaves an open lock behind.
    tap(3);
    tap(8);
    EXPECT_EQ(data.getOpenLock(), nullptr);
    EXPECT_FALSE(HostCalls::getInstance().wasCalled("showInterstitial"));
    EXPECT_FALSE(HostCalls::getInstance().wasCalled("showRewardVideo"));
    stage->advance(1);
    EXPECT_TRUE(icon(3)->getIsLock() && icon(8)->getIsLock());
    // Once the host reports a video, the same tap starts it.
    native::ADRewardVideoManager_onRewardVideoSuccess();
    tap(8);
    EXPECT_TRUE(HostCalls::getInstance().wasCalled("showRewardVideo"));
    EXPECT_EQ(data.getOpenLock(), icon(8));
}

class LockedListClosedEarly : public LockedList {
protected:
    // The base class has already built a stage whose videos play to the end, so it is replaced
    // here before the test body runs.
    LockedListClosedEarly() { restart(true); }
};

TEST_F(LockedListClosedEarly, AVideoClosedEarlyUnlocksNothingAndALaterInterstitialStillWorks) {
    showList(kDressList, 9);
    stage->advance(kAdsReady + 0.1f);
    tap(8);
    EXPECT_NE(stage->scene()->getChildByName(SimulatedHost::kRewardVideoNodeName), nullptr);
    // Four seconds go well past the 3 s video, so the lock is still on because no reward was given
    // and not because time was short.
    stage->advance(kVideoSeconds + 1);
    EXPECT_TRUE(icon(8)->getIsLock());
    EXPECT_EQ(data.getOpenLock(), icon(8)) << "the item still waits";
    // Item 8 is still recorded as the open lock. The new tap has to put item 4 in its place, or
    // the interstitial would unlock the wrong item.
    tap(4);
    stage->advance(kInterstitialSeconds + NuboLockManager::kUnlockDelay + 0.1f);
    EXPECT_FALSE(icon(4)->getIsLock());
    EXPECT_TRUE(icon(8)->getIsLock());
    EXPECT_TRUE(badged(8));
}

TEST_F(LockedList, LeavingTheSceneDuringTheAdvertisementUnlocksNothing) {
    showList(kWallList, 9);
    stage->advance(kAdsReady + 0.1f);
    tap(5);
    ASSERT_NE(data.getOpenLock(), nullptr);
    // A weak pointer watches the icon without keeping it alive; a counted one would prevent the
    // very loss this test is about.
    WeakPtr<NuboListIconView> waiting(icon(5));
    leaveForTheMap();
    stage->step();
    EXPECT_EQ(waiting.get(), nullptr);
    EXPECT_EQ(data.getOpenLock(), nullptr);
    // The video, started before the player left, runs to its end here, and its reward finds no
    // item waiting.
    stage->advance(kVideoSeconds + NuboLockManager::kUnlockDelay + 0.1f);
    EXPECT_TRUE(HostCalls::getInstance().wasCalled("showRewardVideo"));
    expectNothingUnlocked(kWallList, 5);
}

TEST_F(LockedList, AnItemGoneDuringTheShortWaitIsNotUnlocked) {
    showList(kWallList, 9);
    stage->advance(kAdsReady + 0.1f);
    tap(3);
    // The advertisement is over but the 0.2 s delay is not, so the item disappears between the
    // reward and the unlock.
    stage->advance(kInterstitialSeconds + 0.05f);
    leaveForTheMap();
    stage->advance(NuboLockManager::kUnlockDelay + 0.1f);
    expectNothingUnlocked(kWallList, 3);
}

TEST_F(LockedList, UnlocksHoldAcrossScenesButNotAcrossARestart) {
    showList(kWallList, 9);
    stage->advance(kAdsReady + 0.1f);
    tap(4);
    stage->advance(kInterstitialSeconds + NuboLockManager::kUnlockDelay + 0.1f);
    ASSERT_FALSE(icon(4)->getIsLock());
    leaveForTheMap();
    NuboScreenManager::getInstance().changeScene(CS_SCENE, false);
    // These are new icons made in a new scene, so the free item 4 shows that the unlock is kept by
    // the lock manager and not by the icon.
    showList(kWallList, 9);
    EXPECT_FALSE(icon(4)->getIsLock());
    EXPECT_FALSE(badged(4));
    EXPECT_TRUE(badged(3) && badged(5));

    // The unlock saved the progress, yet a new run of the game locks the item again.
    restart(false);
    showList(kWallList, 9);
    EXPECT_TRUE(icon(4)->getIsLock());
    EXPECT_TRUE(badged(4));
}

// The shelf's first tool dressed as the video-locked petal tool of the basket decoration.
TEST(LockedTool, CannotBeDraggedAndATapOffersItsUnlock) {
    test::ShelfStage stage;
    test::RecordingShelf* shelf = stage.shelf();
    Node* tool = shelf->find("tool1/xifaye");
    // The lock is looked up by name and tag, so the tool must be renamed and tagged before
    // addNodeLock. The table has huaban 5 as a video lock.
    tool->setName("huaban");
    tool->setTag(5);
    NuboLockManager::getInstance().addNodeLock(tool);
    ASSERT_NE(tool->getChildByName(LockView::kViewName), nullptr);
    const Vec2 from = test::ShelfStage::worldOf(tool);

    // The drag must come to nothing at both ends: the shelf hears of no drag beginning, and no
    // drag view appears.
    stage.drag(from, from + Vec2{0, 200});
    EXPECT_EQ(shelf->count("dropBegan:huaban"), 0);
    EXPECT_EQ(test::ShelfStage::dropView(), nullptr);

    stage.tap(from);
    // A tap on a locked tool goes to its lock and does not reach the shelf as a click, even while
    // no video is ready.
    EXPECT_EQ(shelf->count("click:huaban"), 0);
    EXPECT_EQ(NuboData::getInstance().getOpenLock(), nullptr) << "no video ready";
    native::ADRewardVideoManager_onRewardVideoSuccess();
    stage.tap(from);
    EXPECT_TRUE(HostCalls::getInstance().wasCalled("showRewardVideo"));
    EXPECT_EQ(NuboData::getInstance().getOpenLock(), tool);

    // Stands in for the host reporting a video watched to the end. After the delay the badge is
    // gone, and the same tap now reaches the shelf as its first click.
    native::ADRewardVideoManager_onRewardVideoCloseComplete();
    stage.advance(NuboLockManager::kUnlockDelay + 0.05f);
    EXPECT_EQ(tool->getChildByName(LockView::kViewName), nullptr);
    EXPECT_FALSE(NuboLockManager::getInstance().getNodeIsLock(tool));
    stage.tap(from);
    EXPECT_EQ(shelf->count("click:huaban"), 1);
}

}  // namespace
}  // namespace nubo
