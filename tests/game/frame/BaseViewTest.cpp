/*
 * Tests what the game's views share: deciding whether a point hits a node, opening and closing
 * pop-ups, who gets a touch first, the limit on repeated effect sounds, and staying alive while a
 * touch handler removes its own view. Small views that count touches or close themselves stand in
 * for real screens. Each test builds its own stage first, since the layers, the clock and the
 * recorded audio calls are used through it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/WeakPtr.h"
#include "game/frame/NuboBaseView.h"
#include "game/frame/NuboUIView.h"
#include "game/frame/NuboUiLayer.h"
#include "game/frame/SUIView.h"
#include "support/GameStage.h"

namespace nubo {
namespace {

// A pop-up as the game builds them: a panel that pops in, modal touches.
class TestPopup : public SUIView {
public:
    void onRun() override {
        Node* panel = create<Node>();
        // A scale other than 1 shows that popping in ends at the panel's own scale and not at a
        // fixed one.
        panel->setScale(1.5f);
        addChild(panel);
        setUINode(panel);
    }
    bool onTouchBegan(Touch*, Event*) override {
        ++touches;
        // Claims every touch wherever it lands, which is what makes the pop-up modal.
        return true;
    }
    int touches = 0;
};

// Claims touches as the pop-up does, but as an ordinary scene view, so its count tells whether a
// touch got past whatever lies over it.
class CountingView : public NuboBaseView {
public:
    bool onTouchBegan(Touch*, Event*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

TEST(BaseView, ClickTestNeedsVisibilityOpacityAndTheBox) {
    test::GameStage stage;
    Node* parent = create<Node>();
    parent->setPosition(100, 100);
    stage.scene()->addChild(parent);
    Node* button = create<Node>();
    button->setContentSize({50, 50});
    button->setPosition(10, 10);
    parent->addChild(button);
    // Both are points on the screen, while the button's position of 10 is relative to a parent at
    // 100. The test for a hit has to take the parent into account.
    const Vec2 inside{130, 130}, outside{170, 130};
    EXPECT_TRUE(NuboBaseView::getIsClickNode(button, inside));
    EXPECT_FALSE(NuboBaseView::getIsClickNode(button, outside));
    // The last argument widens the box on its sides: the same outside point counts as a hit with
    // 50 and as a miss with 10.
    EXPECT_TRUE(NuboBaseView::getIsClickNodeRect(button, outside, 50));
    EXPECT_FALSE(NuboBaseView::getIsClickNodeRect(button, outside, 10));
    EXPECT_FALSE(NuboBaseView::getIsClickNode(nullptr, inside));
    button->setOpacity(0);
    EXPECT_FALSE(NuboBaseView::getIsClickNode(button, inside));
    // Only an opacity of exactly 0 rules a node out; a barely visible one can still be clicked.
    button->setOpacity(1);
    EXPECT_TRUE(NuboBaseView::getIsClickNode(button, inside));
    // The button's own flag is still set, so the check has to follow the chain of parents.
    parent->setVisible(false);
    EXPECT_FALSE(NuboBaseView::getIsClickNode(button, inside));
}

TEST(BaseView, PopupScalesInAndADoubleCloseRunsOnce) {
    test::GameStage stage;
    auto* popup = create<TestPopup>();
    NuboUiLayer::getInstance()->addSUINode(popup, ADD_UI_POP);
    Node* panel = popup->getUINode();
    EXPECT_EQ(panel->getScale(), 0);
    stage.advance(NuboBaseView::kPopDuration);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.5f);

    int closed = 0;
    popup->removeSUINode(popup, ADD_UI_POP, [&] { ++closed; });
    // Comes while the first close is still running. It is ignored together with its callback, so
    // the counter ends at 1 and not at 2.
    popup->removeSUINode(popup, ADD_UI_POP, [&] { ++closed; });
    // The flag is set as soon as closing begins, before the animation has run.
    EXPECT_TRUE(popup->getIsClose());
    stage.advance(NuboBaseView::kPopDuration);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(NuboUiLayer::getInstance()->getChildrenCount(), 0u);
}

TEST(BaseView, OpenPopupTakesTouchesBeforeTheSceneView) {
    test::GameStage stage;
    auto* view = create<CountingView>();
    view->setContentSize({720, 1280});
    stage.scene()->addChild(view);
    stage.tap({10, 10});
    // Shows that the view does get touches at this point, so that the unchanged count at the end
    // means something.
    EXPECT_EQ(view->touches, 1);
    auto* popup = create<TestPopup>();
    NuboUiLayer::getInstance()->addSUINode(popup, ADD_UI_POP);
    stage.tap({10, 10});
    EXPECT_EQ(popup->touches, 1);
    // Still 1 from the first tap: the second went to the pop-up and no further.
    EXPECT_EQ(view->touches, 1);
}

TEST(BaseView, EffectSoundIsThrottledToHalfASecond) {
    test::GameStage stage;
    stage.addContentFile("foam.mp3");
    auto* view = create<CountingView>();
    stage.scene()->addChild(view);
    auto plays = [&] {
        int n = 0;
        for (const auto& call : stage.audio().calls()) {
            // Counts effect plays only, so other calls to the audio backend do not disturb the
            // number.
            n += call.kind == RecordingAudioBackend::Call::Kind::PlayEffect;
        }
        return n;
    };
    view->onPlayEffect("foam.mp3");
    EXPECT_EQ(plays(), 0) << "swallowed until ten ticks have passed";
    stage.advance(0.5f);
    view->onPlayEffect("foam.mp3");
    // Follows the accepted call at once and is swallowed, because a sound that plays starts the
    // wait again.
    view->onPlayEffect("foam.mp3");
    EXPECT_EQ(plays(), 1);
    stage.advance(0.5f);
    view->onPlayEffect("foam.mp3");
    EXPECT_EQ(plays(), 2);
}

// A box that closes itself when the finger lifts, as the policy box does, and then goes on using
// its members: the dispatcher must keep it alive until the handler returns.
template <class Base>
class SelfClosingView : public Base {
public:
    bool removeParent = false;
    // Points to a string outside the view, so the result can still be read when the view is gone.
    std::string* report = nullptr;

    bool onTouchBegan(Touch*, Event*) override {
        ++touches_;
        return true;
    }
    void onTouchEnded(Touch*, Event*) override {
        // The name has to be qualified with Base: in a template, members of a dependent base class
        // are not found by their bare name.
        Node* gone = removeParent ? Base::getParent() : static_cast<Node*>(this);
        gone->removeFromParent();
        // Reads and writes members after the removal. If the removal had already destroyed the
        // view, this would touch freed memory.
        closedNote_ = "closed after " + std::to_string(touches_) + " touch";
        *report = closedNote_;
    }

private:
    int touches_ = 0;
    std::string closedNote_;
};

// Runs one self-closing view through a full touch. It checks first that the handler finished, then
// that nothing keeps the removed nodes alive afterwards.
template <class View>
void expectClosesItselfSafely(bool removeParent) {
    test::GameStage stage;
    Node* holder = create<Node>();
    stage.scene()->addChild(holder);
    auto* view = create<View>();
    view->setContentSize({720, 1280});
    view->removeParent = removeParent;
    std::string report;
    view->report = &report;
    holder->addChild(view);
    // Watches whichever node the handler removes. When that is the holder, the view has to go with
    // it, which the second pointer checks.
    WeakPtr<Node> watched(removeParent ? holder : static_cast<Node*>(view));
    WeakPtr<Node> watchedView(view);
    // From here the parent holds the only reference.
    stage.step();

    // Presses and lifts at one point, so the handler sees exactly one touch begin before it ends.
    stage.tap({360, 640});

    EXPECT_EQ(report, "closed after 1 touch");
    EXPECT_FALSE(watched) << "the removed node outlived the handler";
    EXPECT_FALSE(watchedView);
}

TEST(BaseView, AViewThatRemovesItselfOrItsParentInTouchEndedFinishesItsHandler) {
    // Both kinds of removal are run for both kinds of view, four runs in all, because a scene view
    // and a pop-up are registered for touches in different ways.
    for (bool removeParent : {false, true}) {
        SCOPED_TRACE(removeParent ? "removes its parent" : "removes itself");
        {
            SCOPED_TRACE("scene view");
            expectClosesItselfSafely<SelfClosingView<NuboBaseView>>(removeParent);
        }
        {
            SCOPED_TRACE("pop-up at a fixed priority");
            expectClosesItselfSafely<SelfClosingView<NuboUIView>>(removeParent);
        }
    }
}

}  // namespace
}  // namespace nubo
