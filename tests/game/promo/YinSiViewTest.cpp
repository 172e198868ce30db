/*
 * Plays the consent dialog of a first start: the entrance, agreeing, disagreeing and reading the
 * policy before answering. The stage launches the game, the dialog is picked up as the main
 * layer's current view, and its buttons are tapped by name. What follows from a tap is then
 * checked in the settings store, the recorded host calls and the screen manager's current scene.
 * These are shared singletons, and time passes in small chosen amounts, so the tests can tell
 * apart what happens at once, after a step and after the leave delay.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/host/HostCalls.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "game/frame/LogoView.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboLocalManager.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/promo/YinSiView.h"
#include "game/promo/YinSiZhengCeKuangView.h"
#include "game/promo/YinSiZhengCeManager.h"
#include "game/steps/HomeView.h"
#include "support/FrontDoorStage.h"

namespace nubo {
namespace {

// The first start as the platform launches it, with the consent view the frame shows, and the
// consent view's buttons as a finger finds them.
class ConsentStage : public test::FrontDoorStage {
public:
    ConsentStage() : FrontDoorStage(Start::FirstStart) {}

    // Gives null as soon as the main layer shows another kind of view, so a non-null result also
    // proves that the dialog is still up.
    YinSiView* consent() const {
        return dynamic_cast<YinSiView*>(NuboMainLayer::getInstance()->getUINode());
    }
    // Nothing on this path is checked for null, so call it only while the dialog is up and with
    // the name of a button on its panel.
    Node* button(const char* name) const {
        return consent()->getUINode()->getChildByName(YinSiView::kPanelName)->getChildByName(name);
    }
    void tapButton(const char* name) { tapNode(button(name)); }
    // Tells only whether the stored answer is yes. Tests that must prove that nothing was written
    // at all ask hasKey instead.
    bool agreed() const {
        return SettingsStore::getInstance().getBoolForKey(NuboLocalManager::kYinSiAgreeKey);
    }
};

// Keeps the order in which the calls were recorded, so a test can compare the positions of two
// names.
std::vector<std::string> hostCallNames() {
    std::vector<std::string> names;
    for (const HostCallRecord& call : HostCalls::getInstance().calls()) {
        names.push_back(call.name);
    }
    return names;
}

// The box is a direct child of the running scene, not of the main layer, so the search looks
// there. Null means that no box is open.
YinSiZhengCeKuangView* policyBox() {
    for (Node* child : Director::getInstance().getRunningScene()->getChildren()) {
        if (auto* box = dynamic_cast<YinSiZhengCeKuangView*>(child)) {
            return box;
        }
    }
    return nullptr;
}

TEST(Consent, FirstStartShowsOnlyTheDialogWithTheButtonBarHidden) {
    ConsentStage stage;
    ASSERT_NE(stage.consent(), nullptr);
    EXPECT_EQ(NuboMainLayer::getInstance()->getChildrenCount(), 1u);
    EXPECT_FALSE(NuboButtonLayer::getInstance()->isVisible()) << "nothing on screen skips it";
    EXPECT_EQ(NuboScreenManager::getInstance().CurrentScene, CS_NONE);
    EXPECT_FALSE(HostCalls::getInstance().wasCalled("showSplash"));
    // Where the bar's next button would be, a tap does nothing.
    stage.tap({680, 1200});
    EXPECT_NE(stage.consent(), nullptr);
    EXPECT_FALSE(stage.agreed());
}

TEST(Consent, TapsDuringTheEntranceAreIgnored) {
    // Put in by hand, since a launch lets the half second pass before the first tap.
    test::FrontDoorStage plain;
    auto* view = YinSiView::create();
    NuboMainLayer::getInstance()->addUINode(view);
    Node* agree = view->getUINode()
                      ->getChildByName(YinSiView::kPanelName)
                      ->getChildByName(YinSiView::kAgreeName);
    // 0.4 seconds is still inside the half second entrance, while 0.4 + 0.2 = 0.6 is past it. The
    // same tap is ignored the first time and stored the second time.
    plain.advance(0.4f);
    EXPECT_FALSE(view->getIsReady());
    plain.tap(test::FrontDoorStage::centreOf(agree));
    EXPECT_FALSE(SettingsStore::getInstance().hasKey(NuboLocalManager::kYinSiAgreeKey));
    plain.advance(0.2f);
    EXPECT_TRUE(view->getIsReady());
    plain.tap(test::FrontDoorStage::centreOf(agree));
    EXPECT_TRUE(SettingsStore::getInstance().getBoolForKey(NuboLocalManager::kYinSiAgreeKey));
}

TEST(Consent, AgreeStoresTheAnswerAsksForTheSplashAndGoesToTheLogoAndHome) {
    ConsentStage stage;
    stage.tapButton(YinSiView::kAgreeName);
    EXPECT_TRUE(stage.agreed()) << "stored before the splash and the switch";
    // The results come in three stages: the answer is stored during the tap, the splash is asked
    // for by the next step, and the scene changes only after the leave delay.
    stage.step();
    EXPECT_TRUE(HostCalls::getInstance().wasCalled("showSplash"));
    EXPECT_EQ(NuboScreenManager::getInstance().CurrentScene, CS_NONE);
    stage.advance(YinSiView::kLeaveDelay);
    EXPECT_EQ(NuboScreenManager::getInstance().CurrentScene, CS_LOGO);
    EXPECT_NE(dynamic_cast<LogoView*>(NuboMainLayer::getInstance()->getUINode()), nullptr);
    EXPECT_FALSE(NuboButtonLayer::getInstance()->isVisible());
    std::vector<std::string> calls = hostCallNames();
    auto splash = std::find(calls.begin(), calls.end(), "showSplash");
    auto logo = std::find(calls.begin(), calls.end(), "onAllInit");
    // Both iterators point into the same vector, so the smaller one was recorded first. A missing
    // "showSplash" would be end() and fail here.
    EXPECT_LT(splash, logo);
    // The extra second goes past the end of the logo's showing, so the switch to home has happened
    // by the check.
    stage.advance(LogoView::kShowDuration + 1);
    EXPECT_EQ(NuboScreenManager::getInstance().CurrentScene, CS_HOME);
    EXPECT_NE(dynamic_cast<HomeView*>(NuboMainLayer::getInstance()->getUINode()), nullptr);
}

TEST(Consent, DisagreeAsksTheHostToLeaveAndStoresNothing) {
    ConsentStage stage;
    stage.tapButton(YinSiView::kDisagreeName);
    EXPECT_TRUE(HostCalls::getInstance().wasCalled("onExit"));
    // Looks for the key itself, because a stored "no" would also count as an answer.
    EXPECT_FALSE(SettingsStore::getInstance().hasKey(NuboLocalManager::kYinSiAgreeKey));
    stage.advance(1);
    EXPECT_NE(stage.consent(), nullptr) << "the dialog stays";
    EXPECT_FALSE(HostCalls::getInstance().wasCalled("showSplash"));
}

TEST(Consent, ThePolicyLinkOpensTheBoxOverTheDialogWhichStillWaitsForAnAnswer) {
    ConsentStage stage;
    // The text is set beforehand, so the box opens with something to show and needs no server.
    YinSiZhengCeManager::getInstance()->decodeNeiRong("<p>policy</p>");
    stage.tapButton(YinSiView::kLinkName);
    YinSiZhengCeKuangView* box = policyBox();
    ASSERT_NE(box, nullptr);
    // The box covers the dialog: a tap where "agree" is reaches the box, not the dialog.
    stage.tapButton(YinSiView::kAgreeName);
    EXPECT_FALSE(stage.agreed());
    stage.tapNode(box->getCloseBarNode()->getChildByName(YinSiZhengCeKuangView::kCloseName));
    EXPECT_EQ(policyBox(), nullptr);
    // The same button works again once the box is gone, so reading the policy neither answers the
    // question nor blocks it.
    stage.tapButton(YinSiView::kAgreeName);
    EXPECT_TRUE(stage.agreed());
}

}  // namespace
}  // namespace nubo
