/*
 * Drives the show scene through a staged game: the dress choices are stored first, the scene is
 * entered, and the tests then compare what the view's slots draw, which effects hang in the effect
 * layer and how the two characters answer touches. The tests move time on themselves, frame by
 * frame or in seconds, so each expectation belongs to an exact moment after entry. The
 * recommendation pop-up matters to any test that runs past its delay, because the show stands
 * still while it is up. The helpers read the view that entering the scene creates, so entry has to
 * come before them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/RenderTexture.h"
#include "game/dressup/LookCatalog.h"
#include "game/dressup/LookScene.h"
#include "game/dressup/ShowView.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboUiLayer.h"
#include "game/promo/CaiNiXiHuanView.h"
#include "game/promo/PromoCell.h"
#include "support/CaseNames.h"
#include "tests/game/dressup/DressSceneStage.h"

namespace nubo::test {
namespace {

using Lines = std::vector<std::string>;

// A plain class and not a gtest fixture, because the parameterized suites need
// testing::TestWithParam as their base and a class may have only one testing::Test in it. Each
// suite below inherits its gtest base and this one side by side.
class ShowScene {
public:
    // Looked up again on every call, so a test can never hold on to a view from before the scene
    // change. Call it after stage.enter(CS_SHOW).
    ShowView* view() const { return stage.view<ShowView>(); }
    Lines drawn(LookKind kind, std::size_t index = 0) const {
        return DressSceneStage::drawn(view()->getSlot(kind, index));
    }
    Node* character(const char* name) const { return view()->getUINode()->getChildByName(name); }
    Node* girl() const { return character(LookCatalog::kGirlName); }
    Node* man() const { return character(ShowView::kManName); }
    // Counts by prefix, since an effect's name may carry a number at its end: a petal rain of kind
    // 4 is named kPetalRainName followed by 4, and is counted whatever its kind.
    static int effectsNamed(const std::string& prefix) {
        int count = 0;
        for (Node* child : NuboEffectLayer::getInstance()->getChildren()) {
            count += child->getName().starts_with(prefix);
        }
        return count;
    }
    Node* recommendation() const {
        return NuboUiLayer::getInstance()->getChildByName(CaiNiXiHuanView::kViewName);
    }
    // Opens and closes the recommendation pop-up, which freezes the show while it is up.
    void passRecommendation() {
        // The extra tenth of a second carries the clock safely past the delay, so that rounding in
        // the frame steps cannot leave the pop-up one frame short.
        stage.advance(ShowView::kRecommendDelay + 0.1f);
        // ASSERT macros return from the function they stand in, which is why this helper returns
        // void. A missing pop-up then ends it before it looks for a close button.
        ASSERT_NE(recommendation(), nullptr);
        stage.tapNode(stage.find(CaiNiXiHuanView::kCloseName));
        // The show runs again only when the slide has ended, so callers that measure time need
        // this wait as well as the tap.
        stage.advance(PromoCell::kSlideDuration + 0.1f);
    }

    // gtest builds a new fixture for every test, so each one gets its own stage, with no scene
    // entered yet.
    DressSceneStage stage{CS_NONE};
};

class ShowViewTest : public testing::Test, public ShowScene {};

// Each chosen number comes back in a file name, such as 3 in qiang3.png. The number for LiTai is
// used twice, for ditan2.png and for xiangbinta2.png on it. DiMian is not set here and draws kind
// 1, while XiangLian, also not set, draws nothing.
TEST_F(ShowViewTest, VenueAndGirlAreAsChosen) {
    NuboData& data = NuboData::getInstance();
    data.setDressQiang(3);
    data.setDressLiTai(2);
    data.setDressCaiDai(4);
    data.setDressTouFa(5);
    data.setDressLianYiQun(7);
    data.setDressTouShi(2);
    stage.enter(CS_SHOW);

    EXPECT_EQ(drawn(LookKind::Qiang), Lines{"sprite 4/1/qiang3.png"});
    EXPECT_EQ(drawn(LookKind::LiTai), Lines{"sprite 4/1/ditan2.png"});
    EXPECT_EQ(drawn(LookKind::LiTaiZhuoZi), Lines{"sprite 4/1/xiangbinta2.png"});
    // The inner parentheses keep the comma of the list from splitting the macro's arguments.
    EXPECT_EQ(drawn(LookKind::CaiDai), (Lines{"particle caidai4_1", "particle caidai4_2"}));
    EXPECT_EQ(drawn(LookKind::DiMian), Lines{"sprite 4/1/dimian1.png"});
    EXPECT_EQ(drawn(LookKind::TouFa, 0), Lines{"sprite 3/1/toufa_qian5.png"});
    EXPECT_EQ(drawn(LookKind::TouFa, 1), Lines{});
    EXPECT_EQ(drawn(LookKind::LianYiQun), Lines{"sprite 3/1/yifu7.png"});
    EXPECT_EQ(drawn(LookKind::TouShi), Lines{"sprite 3/1/toushi2.png"});
    EXPECT_EQ(drawn(LookKind::XiangLian), Lines{});
    EXPECT_NE(view()->getUIBgNode()->getChildByName(LookScene::kCurtainName), nullptr);
}

TEST_F(ShowViewTest, SavedBasketFillsHerHand) {
    RenderTexture* picture = RenderTexture::create(720, 1280);
    // The content size differs from the 720 x 1280 texture on purpose: the scale factors below
    // come from 300 and 280, not from the texture's own size.
    picture->setContentSize({300, 280});
    NuboData::getInstance().setSaveFace(picture);
    stage.enter(CS_SHOW);

    Node* hand = stage.find("girl/lanzi");
    ASSERT_EQ(hand->getChildren().size(), 1u);
    // Compares pointers, so the hand must hold the very picture that was saved and not a redrawn
    // one.
    EXPECT_EQ(hand->getChildren().front(), picture);
    // Each axis has its own factor, so the picture fills the hand exactly even when the
    // proportions differ.
    EXPECT_FLOAT_EQ(picture->getScaleX(), hand->getContentSize().width / 300);
    EXPECT_FLOAT_EQ(picture->getScaleY(), hand->getContentSize().height / 280);
}

TEST_F(ShowViewTest, WithoutASavedBasketHerHandKeepsTheAuthoredOne) {
    stage.enter(CS_SHOW);
    EXPECT_EQ(DressSceneStage::drawn(stage.find("girl/lanzi")), Lines{"sprite 5/lanzi.png"});
}

TEST_F(ShowViewTest, SparkleBurstsAtOnceAndTheApplausePlaysOnce) {
    stage.enter(CS_SHOW);
    // No time has been advanced by the test since entry, so the first burst does not wait for an
    // interval to pass.
    EXPECT_EQ(effectsNamed(ShowView::kSparkleName), 1);
    stage.advance(1);
    EXPECT_EQ(effectsNamed(ShowView::kSparkleName), 1);
    int applause = 0;
    for (const auto& call : stage.audio().calls()) {
        // Searches inside the file name, so a folder in front of the sound's name does not matter.
        applause += call.file.find(ShowView::kApplauseSound) != std::string::npos;
    }
    EXPECT_EQ(applause, 1);
}

TEST_F(ShowViewTest, SceneFreezesUnderTheRecommendationUntilItHasSlidOut) {
    stage.enter(CS_SHOW);
    // Stops a tenth of a second before the delay; the next advance of 0.2 ends a tenth after it.
    // Together they pin the pop-up to its delay within a narrow window.
    stage.advance(ShowView::kRecommendDelay - 0.1f);
    EXPECT_EQ(recommendation(), nullptr);
    stage.advance(0.2f);
    ASSERT_NE(recommendation(), nullptr);
    EXPECT_TRUE(view()->isPaused());

    // Long enough for the girl to have blinked and a second sparkle to have burst.
    Node* eyelids = stage.find("girl/ren/yanpi");
    // Collected over all frames, because eyelids show only briefly and a look at the last frame
    // alone could miss a blink.
    bool blinked = false;
    for (int frame = 0; frame < 240; ++frame) {
        stage.step();
        blinked = blinked || eyelids->isVisible();
    }
    EXPECT_FALSE(blinked);
    EXPECT_EQ(effectsNamed(ShowView::kSparkleName), 1);

    stage.tapNode(stage.find(CaiNiXiHuanView::kCloseName));
    // Half the slide is not enough to wake the show. The next advance brings the total to one and
    // a half slides, by which time it must be running.
    stage.advance(PromoCell::kSlideDuration / 2);
    EXPECT_TRUE(view()->isPaused());
    stage.advance(PromoCell::kSlideDuration);
    EXPECT_FALSE(view()->isPaused());
    stage.advance(ShowView::kSparkleInterval);
    EXPECT_EQ(effectsNamed(ShowView::kSparkleName), 2);
}

TEST_F(ShowViewTest, FourFacesBlinkOutOfStep) {
    stage.enter(CS_SHOW);
    // The freeze has to be over before measuring starts, or it would stretch one of the intervals
    // between blinks.
    passRecommendation();
    const std::map<std::string, float> periods = {
        {"girl/ren/yanpi", 2.1f}, {"man/yanpi", 1.9f}, {"ren/yanpi1", 1.6f}, {"ren/yanpi2", 1.8f}};
    std::map<std::string, std::vector<float>> closings;
    std::map<std::string, bool> wasClosed;
    Node* eyes = stage.find("man/yanjing");
    float time = 0;
    // At sixty steps a second this is eight seconds. The slowest face closes its eyes every 2.1
    // seconds, so at least three closings fall inside, whatever point of its cycle it starts from.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        stage.step();
        time += Stage::kFrame;
        for (const auto& [path, period] : periods) {
            bool closed = stage.find(path)->isVisible();
            // Records only the frame on which the eyelids appear, not the frames they stay shut. A
            // path seen for the first time counts as open, since the map creates it as false.
            if (closed && !wasClosed[path]) {
                closings[path].push_back(time);
            }
            wasClosed[path] = closed;
        }
        // Open eyes and eyelids are separate nodes, and exactly one of them may be visible on each
        // frame.
        EXPECT_NE(eyes->isVisible(), stage.find("man/yanpi")->isVisible());
    }
    for (const auto& [path, period] : periods) {
        SCOPED_TRACE(path);
        const std::vector<float>& at = closings[path];
        ASSERT_GE(at.size(), 3u);
        for (std::size_t i = 1; i < at.size(); ++i) {
            // A closing is noticed only at a frame's end, so the gap between two can be off by up
            // to one frame. The other half frame allows for rounding in the summed time.
            EXPECT_NEAR(at[i] - at[i - 1], period, 1.5f * Stage::kFrame);
        }
    }
}

// The number stored before entry, and the one expected afterwards both in the stored data and in
// the name of the rain.
struct PetalCase {
    std::string label;
    int chosen;
    int shown;
};

class ShowPetalTest : public testing::TestWithParam<PetalCase>, public ShowScene {};

TEST_P(ShowPetalTest, PetalsRainFromTheMiddleOfTheTopEdge) {
    NuboData::getInstance().setDressBasketHuaBan(GetParam().chosen);
    stage.enter(CS_SHOW);
    // Entering the scene writes the replacement back: with 0 chosen, the stored value reads 1 from
    // then on.
    EXPECT_EQ(NuboData::getInstance().getDressBasketHuaBan(), GetParam().shown);
    Node* rain = NuboEffectLayer::getInstance()->getChildByName(ShowView::kPetalRainName +
                                                                std::to_string(GetParam().shown));
    ASSERT_NE(rain, nullptr);
    // The middle of the top edge of a 720 x 1280 screen: 720 / 2 = 360.
    EXPECT_EQ(rain->getPosition(), (Vec2{360, 1280}));
    EXPECT_EQ(effectsNamed(ShowView::kPetalRainName), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShowPetalTest,
                         testing::Values(PetalCase{"none chosen rains kind 1", 0, 1},
                                         PetalCase{"kind 4 chosen", 4, 4},
                                         PetalCase{"kind 8 chosen", 8, 8}),
                         [](const auto& info) { return caseName(info.param.label); });

struct TapCase {
    std::string label;
    Vec2 moved;
    bool mirrors;
};

class ShowTapTest : public testing::TestWithParam<TapCase>, public ShowScene {};

// The limit holds for each axis apart and in whole points. A move of 10 left and 10 up is about 14
// points long and still mirrors, 10.9 is cut to 10 and mirrors, and 11 on one axis makes it a
// drag.
TEST_P(ShowTapTest, TouchThatEndsWithinTenPointsMirrorsTheCharacter) {
    stage.enter(CS_SHOW);
    for (Node* who : {girl(), man()}) {
        SCOPED_TRACE(who->getName());
        // Read before the touch, because mirroring flips the sign of this value and leaves its
        // size alone.
        float scaleX = who->getScaleX();
        Vec2 at = DressSceneStage::worldOf(who);
        stage.press(at);
        stage.move(at + GetParam().moved);
        stage.release(at + GetParam().moved);
        EXPECT_FLOAT_EQ(who->getScaleX(), GetParam().mirrors ? -scaleX : scaleX);
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, ShowTapTest,
                         testing::Values(TapCase{"still", {0, 0}, true},
                                         TapCase{"10 right", {10, 0}, true},
                                         TapCase{"10 down", {0, -10}, true},
                                         TapCase{"10 left and 10 up", {-10, 10}, true},
                                         TapCase{"10.9 right is 10 whole points", {10.9f, 0}, true},
                                         TapCase{"11 right", {11, 0}, false},
                                         TapCase{"11 up", {0, 11}, false},
                                         TapCase{"11 left", {-11, 0}, false}),
                         [](const auto& info) { return caseName(info.param.label); });

TEST_F(ShowViewTest, DraggedCharacterFollowsTheFingerWithoutJumping) {
    stage.enter(CS_SHOW);
    Vec2 before = man()->getPosition();
    // Grabs him away from his own point, so a drag that moved that point to the finger would show
    // up as a jump of 20 and 30.
    Vec2 from = DressSceneStage::worldOf(man()) + Vec2{20, 30};
    stage.drag(from, from + Vec2{-90, 60});
    // Positions are in the parent's units and the finger moves in screen points, hence the
    // division: at a scale of 0.5, 90 points would be 180 units.
    float scale = man()->getParent()->getScaleX();
    EXPECT_NEAR(man()->getPosition().x - before.x, -90 / scale, 0.5f);
    EXPECT_NEAR(man()->getPosition().y - before.y, 60 / scale, 0.5f);
}

TEST_F(ShowViewTest, GirlWinsWhereSheAndTheGroomOverlap) {
    stage.enter(CS_SHOW);
    // Both are children of the same node, so equal positions put them on the same spot of the
    // screen.
    man()->setPosition(girl()->getPosition());
    float girlScale = girl()->getScaleX();
    float manScale = man()->getScaleX();
    stage.tap(DressSceneStage::worldOf(girl()));
    EXPECT_FLOAT_EQ(girl()->getScaleX(), -girlScale);
    EXPECT_FLOAT_EQ(man()->getScaleX(), manScale);
}

TEST_F(ShowViewTest, TouchOnNobodyIsNotClaimedAndForgetsTheLastCharacter) {
    stage.enter(CS_SHOW);
    stage.tap(DressSceneStage::worldOf(girl()));
    // The character stays remembered after the finger lifts, which gives the next touch something
    // to forget.
    ASSERT_EQ(view()->getClickNode(), girl());
    Vec2 before = girl()->getPosition();
    float scaleX = girl()->getScaleX();

    const Vec2 nobody{700, 60};
    stage.drag(nobody, nobody + Vec2{-40, 40});
    EXPECT_EQ(view()->getClickNode(), nullptr);
    EXPECT_EQ(girl()->getPosition(), before);
    EXPECT_FLOAT_EQ(girl()->getScaleX(), scaleX);
}

}  // namespace
}  // namespace nubo::test
