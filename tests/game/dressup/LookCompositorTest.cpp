/*
 * Tests how a choice in NuboData becomes pictures in the view's slots, both at once and by a copy
 * flying from a list icon. Each test sets the choice first and then calls the matching add method,
 * which reads it from the shared data; with an icon the slot is redrawn on landing, from whatever
 * is chosen by then. A table covers the drawing of every kind, and single tests cover preloading,
 * petals and a slot that is not there. The flight tests advance the stage step by step, since
 * their results depend on the moment.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MissingLookups.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/dressup/LookCatalog.h"
#include "game/dressup/LookScene.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboEffectManager.h"
#include "game/frame/NuboScreenManager.h"
#include "game/toolkit/NuboListIconView.h"
#include "support/CaseNames.h"
#include "tests/game/dressup/LookStage.h"

namespace nubo::test {
namespace {

using Lines = std::vector<std::string>;
using Operation = std::function<void(SaveFaceView&, bool effect)>;

// One call of each drawing operation, as the scenes make it when they are built.
struct Operations {
    // Gives each kind its own call under one signature, so that the table test can treat them
    // alike. The null icon and the empty position mean that nothing flies and the slot is drawn at
    // once. Two kinds differ: the side table takes no effect flag, so the wrapper drops it, and
    // the petals take no icon or position.
    static Operation of(LookKind kind) {
        using V = SaveFaceView;
        switch (kind) {
            case LookKind::TouFa:
                return [](V& v, bool e) { v.addTouFa(e, nullptr, {}); };
            case LookKind::TouShi:
                return [](V& v, bool e) { v.addTouShi(e, nullptr, {}); };
            case LookKind::XiangLian:
                return [](V& v, bool e) { v.addXiangLian(e, nullptr, {}); };
            case LookKind::XieZi:
                return [](V& v, bool e) { v.addXieZi(e, nullptr, {}); };
            case LookKind::LianYiQun:
                return [](V& v, bool e) { v.addLianYiQun(e, nullptr, {}); };
            case LookKind::Qiang:
                return [](V& v, bool e) { v.addQiang(e, nullptr, {}); };
            case LookKind::DiMian:
                return [](V& v, bool e) { v.addDiMian(e, nullptr, {}); };
            case LookKind::HuaLan:
                return [](V& v, bool e) { v.addHuaLan(e, nullptr, {}); };
            case LookKind::LiTai:
                return [](V& v, bool e) { v.addLiTai(e, nullptr, {}); };
            case LookKind::LiTaiZhuoZi:
                return [](V& v, bool) { v.addLiTaiZhuoZi(); };
            case LookKind::ZhuoZi:
                return [](V& v, bool e) { v.addZhuoZi(e, nullptr, {}); };
            case LookKind::CaiDai:
                return [](V& v, bool e) { v.addCaiDai(e, nullptr, {}); };
            case LookKind::DiBu:
                return [](V& v, bool e) { v.addDiBu(e, nullptr, {}); };
            case LookKind::HuaBan:
                return [](V& v, bool e) { v.addHuaBan(e); };
            case LookKind::HuaBian:
                return [](V& v, bool e) { v.addHuaBian(e, nullptr, {}); };
            case LookKind::ZhuangShi:
                return [](V& v, bool e) { v.addZhuangShi(e, nullptr, {}); };
            case LookKind::GuaJian:
                return [](V& v, bool e) { v.addGuaJian(e, nullptr, {}); };
        }
        // Reached only by a value that has no case. The result is an empty std::function, and
        // calling it throws std::bad_function_call.
        return {};
    }
};

// One row of the table. The setter is a pointer to a member of NuboData, so a row can name any
// choice; the side table's row uses the stage's setter, because the two share one number.
struct DrawCase {
    std::string label;
    LookKind kind;
    void (NuboData::*choose)(int);
    int value;
    // What each slot of the kind shows afterwards (the stage's second slot for the hair).
    std::vector<Lines> expected;
};

class LookCompositorTable : public testing::TestWithParam<DrawCase> {};

TEST_P(LookCompositorTable, DrawsTheChoiceIntoItsSlotsAndReplacesWhatWasThere) {
    const DrawCase& c = GetParam();
    LookStage stage;
    const std::size_t slots = LookCatalog::rule(c.kind).slots.size();
    for (std::size_t i = 0; i < slots; ++i) {
        // Every slot starts with a placeholder child. A draw that only added its picture would
        // leave two children, and a choice of 0 would leave one instead of none.
        stage.slot(c.kind, i)->addChild(create<Node>());
    }
    (NuboData::getInstance().*c.choose)(c.value);

    Operations::of(c.kind)(*stage.view(), true);
    // Petals drop in; everything else is in place at once.
    stage.advance(SaveFaceView::kPetalDropDuration + Stage::kFrame);

    // Stops the test here if the row and the catalog disagree on the number of slots, since the
    // loop below uses the same index for both.
    ASSERT_EQ(slots, c.expected.size());
    for (std::size_t i = 0; i < slots; ++i) {
        Node* slot = stage.slot(c.kind, i);
        EXPECT_EQ(LookStage::drawn(slot), c.expected[i]) << "slot " << slot->getName();
        for (Node* child : slot->getChildren()) {
            EXPECT_EQ(child->getPosition(), Vec2(60, 60)) << child->getName();
        }
    }
    // Drawn things come from the pack; a sparkle only for a choice.
    EXPECT_TRUE(MissingLookups::empty());
    // One sound is due per call and not per slot: hair 8 fills two slots and sparkles once. Hair 0
    // and necklace -3 choose nothing and stay silent, and so does side table 6, whose call has no
    // effect flag.
    bool chosen = c.value >= 1 && c.kind != LookKind::LiTaiZhuoZi;
    EXPECT_EQ(stage.plays(NuboEffectManager::kDressUpSound), chosen ? 1 : 0);
}

// Builds the single line that LookStage::drawn gives for a slot holding one picture: the word
// sprite, a space and the file.
Lines sprite(const std::string& file) {
    return {"sprite " + file};
}

Lines skeleton(const std::string& name) {
    return {"skeleton " + name};
}

// Stands for one slot that shows nothing. A row with one empty slot therefore expects a list
// holding this value, which is not the same as an empty list: that would mean a kind without
// slots.
const Lines kEmpty = {};

// The outer list of each row has one entry per slot, the inner one a line per drawn child. Hair
// has two slots, front then back, and each style mixes pictures and animations in its own way:
// style 1 is a picture in front of an animation, style 2 the reverse, and style 5 leaves the back
// empty. Ribbons 3 are one slot with two children, so both particle systems stand in one inner
// list, in drawing order.
INSTANTIATE_TEST_SUITE_P(
    EverySlot, LookCompositorTable,
    testing::Values(
        DrawCase{"hair 1 sprite front animated back",
                 LookKind::TouFa,
                 &NuboData::setDressTouFa,
                 1,
                 {sprite("3/1/toufa_qian1.png"), skeleton("toufa_hou1")}},
        DrawCase{"hair 2 animated front sprite back",
                 LookKind::TouFa,
                 &NuboData::setDressTouFa,
                 2,
                 {skeleton("toufa_qian2"), sprite("3/1/toufa_hou2.png")}},
        DrawCase{"hair 3 two animations",
                 LookKind::TouFa,
                 &NuboData::setDressTouFa,
                 3,
                 {skeleton("toufa_qian3"), skeleton("toufa_hou3")}},
        DrawCase{"hair 5 has no back hair",
                 LookKind::TouFa,
                 &NuboData::setDressTouFa,
                 5,
                 {sprite("3/1/toufa_qian5.png"), kEmpty}},
        DrawCase{"hair 8 two sprites",
                 LookKind::TouFa,
                 &NuboData::setDressTouFa,
                 8,
                 {sprite("3/1/toufa_qian8.png"), sprite("3/1/toufa_hou8.png")}},
        DrawCase{"hair 10 last style",
                 LookKind::TouFa,
                 &NuboData::setDressTouFa,
                 10,
                 {skeleton("toufa_qian10"), skeleton("toufa_hou10")}},
        DrawCase{
            "hair 0 empties both", LookKind::TouFa, &NuboData::setDressTouFa, 0, {kEmpty, kEmpty}},
        DrawCase{"ornament 1",
                 LookKind::TouShi,
                 &NuboData::setDressTouShi,
                 1,
                 {sprite("3/1/toushi1.png")}},
        DrawCase{"ornament 10",
                 LookKind::TouShi,
                 &NuboData::setDressTouShi,
                 10,
                 {sprite("3/1/toushi10.png")}},
        DrawCase{"ornament 0 taken off", LookKind::TouShi, &NuboData::setDressTouShi, 0, {kEmpty}},
        DrawCase{"necklace 4",
                 LookKind::XiangLian,
                 &NuboData::setDressXiangLian,
                 4,
                 {sprite("3/1/xianglian4.png")}},
        DrawCase{
            "necklace below 0", LookKind::XiangLian, &NuboData::setDressXiangLian, -3, {kEmpty}},
        DrawCase{
            "shoes 10", LookKind::XieZi, &NuboData::setDressXieZi, 10, {sprite("3/1/xie10.png")}},
        DrawCase{"dress 1 sprite",
                 LookKind::LianYiQun,
                 &NuboData::setDressLianYiQun,
                 1,
                 {sprite("3/1/yifu1.png")}},
        DrawCase{"dress 2 animated",
                 LookKind::LianYiQun,
                 &NuboData::setDressLianYiQun,
                 2,
                 {skeleton("yifu2")}},
        DrawCase{"dress 7 sprite",
                 LookKind::LianYiQun,
                 &NuboData::setDressLianYiQun,
                 7,
                 {sprite("3/1/yifu7.png")}},
        DrawCase{"dress 8 animated",
                 LookKind::LianYiQun,
                 &NuboData::setDressLianYiQun,
                 8,
                 {skeleton("yifu8")}},
        DrawCase{"dress 16 animated",
                 LookKind::LianYiQun,
                 &NuboData::setDressLianYiQun,
                 16,
                 {skeleton("yifu16")}},
        DrawCase{
            "wall 1", LookKind::Qiang, &NuboData::setDressQiang, 1, {sprite("4/1/qiang1.png")}},
        DrawCase{
            "wall 8", LookKind::Qiang, &NuboData::setDressQiang, 8, {sprite("4/1/qiang8.png")}},
        DrawCase{
            "floor 3", LookKind::DiMian, &NuboData::setDressDiMian, 3, {sprite("4/1/dimian3.png")}},
        DrawCase{"flower stand 8",
                 LookKind::HuaLan,
                 &NuboData::setDressHuaLan,
                 8,
                 {sprite("4/1/hualan8.png")}},
        DrawCase{
            "stage 2", LookKind::LiTai, &NuboData::setDressLiTai, 2, {sprite("4/1/ditan2.png")}},
        DrawCase{"stage side table 6",
                 LookKind::LiTaiZhuoZi,
                 &NuboData::setDressLiTai,
                 6,
                 {sprite("4/1/xiangbinta6.png")}},
        DrawCase{
            "table 5", LookKind::ZhuoZi, &NuboData::setDressZhuoZi, 5, {sprite("4/1/zhuoyi5.png")}},
        DrawCase{"ribbons 3 two particle systems first half first",
                 LookKind::CaiDai,
                 &NuboData::setDressCaiDai,
                 3,
                 {{"particle caidai3_1", "particle caidai3_2"}}},
        DrawCase{"ribbons 0 removed", LookKind::CaiDai, &NuboData::setDressCaiDai, 0, {kEmpty}},
        DrawCase{"basket base 1",
                 LookKind::DiBu,
                 &NuboData::setDressBasketDiBu,
                 1,
                 {sprite("2/1/dianbu1.png")}},
        DrawCase{"basket base 8",
                 LookKind::DiBu,
                 &NuboData::setDressBasketDiBu,
                 8,
                 {sprite("2/1/dianbu8.png")}},
        DrawCase{"petals 4",
                 LookKind::HuaBan,
                 &NuboData::setDressBasketHuaBan,
                 4,
                 {sprite("2/1/huangban4.png")}},
        DrawCase{"petals 0 empty basket",
                 LookKind::HuaBan,
                 &NuboData::setDressBasketHuaBan,
                 0,
                 {kEmpty}},
        DrawCase{"rim 8",
                 LookKind::HuaBian,
                 &NuboData::setDressBasketHuaBian,
                 8,
                 {sprite("2/1/huabian8.png")}},
        DrawCase{"rim 0 removed", LookKind::HuaBian, &NuboData::setDressBasketHuaBian, 0, {kEmpty}},
        DrawCase{"decoration 6",
                 LookKind::ZhuangShi,
                 &NuboData::setDressBasketZhuangShi,
                 6,
                 {sprite("2/1/zhuangshihua6.png")}},
        DrawCase{"pendant 2",
                 LookKind::GuaJian,
                 &NuboData::setDressBasketGuaJian,
                 2,
                 {sprite("2/1/zhuangshi2.png")}}),
    namedBy(&DrawCase::label));

TEST(LookCompositor, StageRedrawsItsSideTableButNotWhenNothingIsChosen) {
    LookStage stage;
    NuboData& data = NuboData::getInstance();
    data.setDressLiTai(4);
    // Nothing else is called for the side table: drawing stage 4 must bring table 4 with it.
    stage.view()->addLiTai(false, nullptr, {});
    EXPECT_EQ(LookStage::drawn(stage.slot(LookKind::LiTaiZhuoZi)), sprite("4/1/xiangbinta4.png"));

    // With 0 the stage's own slot is emptied but the side table is left as it was, still showing
    // number 4. The effect flag is true here, and yet no sparkle is due, because nothing is
    // chosen.
    data.setDressLiTai(0);
    stage.view()->addLiTai(true, nullptr, {});
    EXPECT_TRUE(stage.slot(LookKind::LiTai)->getChildren().empty());
    EXPECT_EQ(LookStage::drawn(stage.slot(LookKind::LiTaiZhuoZi)), sprite("4/1/xiangbinta4.png"));
    EXPECT_EQ(stage.plays(NuboEffectManager::kDressUpSound), 0);
}

TEST(LookCompositor, RedrawWithoutEffectPlaysNoSparkle) {
    LookStage stage;
    NuboData::getInstance().setDressBasketDiBu(3);
    // Draws a real choice, so the silence checked below can only come from the effect flag being
    // false.
    stage.view()->addDiBu(false, nullptr, {});
    EXPECT_EQ(LookStage::drawn(stage.slot(LookKind::DiBu)), sprite("2/1/dianbu3.png"));
    EXPECT_EQ(stage.plays(NuboEffectManager::kDressUpSound), 0);
}

TEST(LookCompositor, PetalsDropInFromAboveWithASparkle) {
    LookStage stage;
    NuboData::getInstance().setDressBasketHuaBan(2);
    stage.view()->addHuaBan(true);
    // The pointer is read before any time passes, so the first height seen is the start of the
    // drop. The sparkle is already counted at that moment: petals sparkle when they begin to fall,
    // whereas a flying copy does so on landing.
    Node* petals = stage.slot(LookKind::HuaBan)->getChildren().at(0);
    EXPECT_FLOAT_EQ(petals->getPositionY(), SaveFaceView::kPetalDropHeight);
    EXPECT_EQ(stage.plays(NuboEffectManager::kDressUpSound), 1);
    stage.advance(SaveFaceView::kPetalDropDuration + 0.05f);
    EXPECT_EQ(petals->getPosition(), Vec2(60, 60));

    // Without the effect there is no drop. The position is read with no time advanced, and a new
    // child must already be in place at 60, 60.
    stage.view()->addHuaBan(false);
    EXPECT_EQ(stage.slot(LookKind::HuaBan)->getChildren().at(0)->getPosition(), Vec2(60, 60));
}

// A scene decodes its venue's and girl's pictures side by side before drawing them: what
// drawing then shows is decoded already, both hair slots included, and nothing else is.
TEST(LookCompositor, PreloadingTheLooksDecodesWhatDrawingThemShows) {
    LookStage stage;
    NuboData& data = NuboData::getInstance();
    // Every setter in the list has the same signature, so one loop can choose number 2 for all
    // nine kinds. Hair and dress are set apart because their number 2 includes animations.
    for (auto choose :
         {&NuboData::setDressQiang, &NuboData::setDressDiMian, &NuboData::setDressLiTai,
          &NuboData::setDressHuaLan, &NuboData::setDressZhuoZi, &NuboData::setDressCaiDai,
          &NuboData::setDressTouShi, &NuboData::setDressXiangLian, &NuboData::setDressXieZi}) {
        (data.*choose)(2);
    }
    // Pictures, not skeletal animations, in front and behind.
    data.setDressTouFa(8);
    data.setDressLianYiQun(7);
    // Objects waiting in the pool may still hold pictures, so the pool is drained before the
    // caches are purged. The size taken after that is the base for the comparison below.
    AutoreleasePool::instance().drain();
    Director::getInstance().purgeCachedData();
    TextureCache& cache = TextureCache::getInstance();
    const std::size_t before = cache.size();

    stage.view()->preloadLooks({LookKind::LiTai, LookKind::LiTaiZhuoZi, LookKind::Qiang,
                                LookKind::CaiDai, LookKind::DiMian, LookKind::HuaLan,
                                LookKind::ZhuoZi, LookKind::TouShi, LookKind::XiangLian,
                                LookKind::LianYiQun, LookKind::TouFa, LookKind::XieZi});
    const std::size_t preloaded = cache.size();
    LookScene::drawVenue(stage.view());
    LookScene::drawGirl(stage.view());
    EXPECT_EQ(LookStage::drawn(stage.slot(LookKind::TouFa, 1)), sprite("3/1/toufa_hou8.png"));
    // The two size checks need each other. Growth proves that preloading did decode something; if
    // all of it had been cached before, the equal sizes afterwards would prove nothing. An
    // unchanged size after drawing then means that no picture was added late.
    EXPECT_GT(preloaded, before);
    EXPECT_EQ(cache.size(), preloaded);
}

TEST(LookCompositor, AMissingSlotIsReportedAndNothingElseHappens) {
    LookStage stage;
    stage.slot(LookKind::GuaJian)->removeFromParent();
    // Cleared after the slot is taken out, so an entry found below comes from the draw. Pendant 3
    // is a real choice and the effect is on, so a sparkle would be due if the slot were there.
    MissingLookups::clear();
    NuboData::getInstance().setDressBasketGuaJian(3);
    stage.view()->addGuaJian(true, nullptr, {});
    EXPECT_FALSE(MissingLookups::empty());
    EXPECT_EQ(stage.plays(NuboEffectManager::kDressUpSound), 0);
}

// A list icon of the basket-base list, not in any list: the flight only reads its picture.
RefPtr<NuboListIconView> baseIcon(int n) {
    RefPtr<NuboListIconView> icon = create<NuboListIconView>();
    icon->addFile("2/2/dianbu_ui" + std::to_string(n) + ".png");
    return icon;
}

// Has to match the name that baseIcon(3) puts together, because the flight tests look for the copy
// by its picture file.
constexpr const char* kBaseIcon3 = "2/2/dianbu_ui3.png";

TEST(LookFlight, CopySpinsTwiceAndLandsOnTheSlotWithTheChoiceCurrentAtLanding) {
    LookStage stage;
    NuboData& data = NuboData::getInstance();
    data.setDressBasketDiBu(3);
    RefPtr<NuboListIconView> icon = baseIcon(3);
    const Vec2 start{100, 200};
    stage.view()->addDiBu(true, icon.get(), start);

    std::vector<Node*> copies = LookStage::flyingCopies(kBaseIcon3);
    ASSERT_EQ(copies.size(), 1u);
    // Landing takes the copy out of the tree. This reference keeps it alive, so that its parent,
    // rotation and final position can still be read afterwards.
    RefPtr<Node> copy = copies.front();
    EXPECT_EQ(copy->getPosition(), start);
    EXPECT_FLOAT_EQ(copy->getScale(),
                    NuboScreenManager::getInstance().getScreenSmallScale680_1024());
    // The slot keeps what it had until the copy lands.
    EXPECT_TRUE(stage.slot(LookKind::DiBu)->getChildren().empty());

    stage.advance(SaveFaceView::kHalfSpinDuration);
    EXPECT_NEAR(copy->getRotation(), 180, 12);
    // Three half spins have now passed, which puts the copy in its second turn. An angle below 360
    // shows that the second turn counts from 0 again and does not run on from the first towards
    // 540.
    stage.advance(SaveFaceView::kHalfSpinDuration * 2);
    EXPECT_GT(copy->getRotation(), 0);
    EXPECT_LT(copy->getRotation(), 360);
    // The choice changes from 3 to 5 while the copy of icon 3 is in the air. The landing must draw
    // base 5, which shows that the number is read then and not kept from the tap.
    data.setDressBasketDiBu(5);
    EXPECT_TRUE(stage.slot(LookKind::DiBu)->getChildren().empty());

    stage.advance(SaveFaceView::kHalfSpinDuration * 3 + Stage::kFrame);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_FLOAT_EQ(copy->getRotation(), 0);
    Node* slot = stage.slot(LookKind::DiBu);
    // The copy moves in the effect layer's space and the slot sits in its parent's. The slot's
    // position goes through world space into the layer's, so the two can be compared.
    EXPECT_EQ(copy->getPosition(),
              NuboEffectLayer::getInstance()->convertToNodeSpace(
                  slot->getParent()->convertToWorldSpace(slot->getPosition())));
    EXPECT_EQ(LookStage::drawn(slot), sprite("2/1/dianbu5.png"));
    EXPECT_EQ(stage.plays(NuboEffectManager::kDressUpSound), 1);
}

TEST(LookFlight, TwoQuickTapsEachRedrawTheLatestChoiceWithTheirOwnSparkle) {
    LookStage stage;
    NuboData& data = NuboData::getInstance();
    data.setDressBasketHuaBian(2);
    RefPtr<NuboListIconView> first = create<NuboListIconView>();
    first->addFile("2/2/huabian_ui2.png");
    stage.view()->addHuaBian(true, first.get(), {50, 50});
    stage.advance(0.2f);
    data.setDressBasketHuaBian(6);
    RefPtr<NuboListIconView> second = create<NuboListIconView>();
    second->addFile("2/2/huabian_ui6.png");
    stage.view()->addHuaBian(true, second.get(), {50, 50});

    // The second tap came 0.2 second after the first. At 0.65 the first copy has landed and the
    // second, 0.45 into its flight, has not, hence one sound; at 0.95 both have. The test so
    // relies on a flight that lasts more than 0.45 and at most 0.65 second. The first landing
    // already shows rim 6, since it draws the current choice and not its own.
    stage.advance(0.45f);
    EXPECT_EQ(LookStage::drawn(stage.slot(LookKind::HuaBian)), sprite("2/1/huabian6.png"));
    EXPECT_EQ(stage.plays(NuboEffectManager::kDressUpSound), 1);
    stage.advance(0.3f);
    EXPECT_EQ(LookStage::drawn(stage.slot(LookKind::HuaBian)), sprite("2/1/huabian6.png"));
    EXPECT_EQ(stage.plays(NuboEffectManager::kDressUpSound), 2);
}

TEST(LookFlight, SceneSwitchMidFlightRemovesTheCopyAndRedrawsNothing) {
    LookStage stage;
    NuboData::getInstance().setDressBasketDiBu(3);
    RefPtr<NuboListIconView> icon = baseIcon(3);
    // Keeps the old view alive across the scene switch, so that its slot can be inspected
    // afterwards. The landing then has a view it could still draw into, and the empty slot shows
    // that it did not.
    RefPtr<SaveFaceView> view = stage.view();
    view->addDiBu(true, icon.get(), {100, 100});
    stage.advance(0.3f);

    NuboScreenManager::getInstance().changeScene(CS_MAP, false);
    EXPECT_TRUE(LookStage::flyingCopies(kBaseIcon3).empty());
    // One second more is well past the time at which the copy would have landed, so a redraw or
    // sparkle left pending by the switch would show up here.
    stage.advance(1);
    EXPECT_TRUE(view->getSlot(LookKind::DiBu)->getChildren().empty());
    EXPECT_EQ(stage.plays(NuboEffectManager::kDressUpSound), 0);
}

TEST(LookFlight, ACopyWhoseViewIsGoneLandsWithoutRedrawing) {
    LookStage stage;
    NuboData::getInstance().setDressBasketDiBu(3);
    RefPtr<NuboListIconView> icon = baseIcon(3);
    stage.view()->addDiBu(true, icon.get(), {100, 100});
    // Watches the view without owning it. The view has to be destroyed while the copy is still
    // flying, so the assertion below also shows that the flight itself does not keep it alive;
    // otherwise the landing would meet a living view and the test would check something else.
    WeakPtr<SaveFaceView> gone(stage.view());
    stage.dropView();
    stage.step();
    ASSERT_EQ(gone.get(), nullptr);
    // The landing time passes with no view left to redraw. The copy must still be removed from the
    // effect layer, and no sparkle is due.
    stage.advance(1);
    EXPECT_TRUE(LookStage::flyingCopies(kBaseIcon3).empty());
    EXPECT_EQ(stage.plays(NuboEffectManager::kDressUpSound), 0);
}

}  // namespace
}  // namespace nubo::test
