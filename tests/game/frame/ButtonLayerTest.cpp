/*
 * Runs the corner button bar inside a started game and checks where its buttons sit, what a tap
 * does and which scene shows what. ButtonStage supplies the button pictures, restarts the game on
 * a chosen window and waits until the bar has folded in; the tests then tap at world positions,
 * advance the clock and read node states and recorded audio calls. The bar, the screen manager and
 * the sound manager are singletons, so a test builds its stage first and only then asks for them.
 * Positions inside the menu are counted in steps of getStep(), while taps need world coordinates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/host/HostCalls.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "game/frame/LoadingView.h"
#include "game/frame/NuboBaseView.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboMain.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboSceneTable.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboSoundManager.h"
#include "support/CaseNames.h"
#include "support/GameStage.h"

namespace nubo {
namespace {

using Layer = NuboButtonLayer;

// The row is dereferenced unchecked, so a scene used as a test parameter must have one in the
// table. The result becomes part of a test name, which googletest requires to be unique within the
// suite and to hold only letters, digits and underscores.
std::string sceneName(CURRENTSCENE scene) {
    return NuboSceneTable::getInstance().getRow(scene)->name;
}

// Real button pictures: the settings buttons 80 points wide, the next button 60, so that the
// layout's widths are told apart.
constexpr float kSettingsWidth = 80;
// The next button takes no part in the step of the settings column, so a layout that measured the
// wrong picture would give a step based on 60 instead of 80.
constexpr float kNextWidth = 60;

// The game started on a given window and safe area, with the button pictures in place before
// the button bar reads their sizes.
class ButtonStage : public test::GameStage {
public:
    // With the default arguments the game runs at 720 x 1280 and no safe area is set.
    explicit ButtonStage(Size window = {720, 1280}, Rect safeArea = {}) {
        for (const char* file :
             {Layer::kSetOnFile, Layer::kSetOffFile, Layer::kHomeFile, Layer::kMusicOnFile,
              Layer::kMusicOffFile, Layer::kSaveFile, Layer::kCommonFile, Layer::kMapFile}) {
            writePicture(file, kSettingsWidth);
        }
        writePicture(Layer::kNextFile, kNextWidth);
        for (const char* sound : {NuboSoundManager::kClickSound, Layer::kNextSound}) {
            addContentFile(sound);
        }
        // Start over on the new window: the first start-up ran before the pictures existed.
        Director& director = Director::getInstance();
        // The order matters: the reset comes first, then the window and the safe area, and only
        // then onRun(), which builds the layers from those sizes. The running scene is adopted
        // again after onRun() so that lookups and taps go to the new scene.
        director.reset();
        adoptRunningScene();
        director.setWinSize(window);
        // A width of zero stands for "not given"; the director then keeps what it has after the
        // reset.
        if (safeArea.size.width > 0) {
            director.setSafeAreaRect(safeArea);
        }
        NuboMain().onRun();
        adoptRunningScene();
        // The bar folds itself in once built; let that finish.
        advance(0.5f);
        // Sounds recorded during start-up are dropped, so clicks() counts from zero for the test's
        // own taps.
        audio().clearCalls();
    }

    // The path goes through the menu node, so the position of a returned button is relative to the
    // menu, where the settings button is at (0, 0). The next button has a menu of its own and
    // needs next().
    Node* button(const char* name) const {
        return find(std::string(Layer::kMenuName) + "/" + name);
    }
    Node* next() const { return find(std::string(Layer::kNextMenuName) + "/" + Layer::kNextName); }
    // A node's position is in its parent's space, so the parent does the conversion. The node must
    // therefore exist and have a parent.
    Vec2 world(Node* node) const {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // Counts by substring because the recorded name may carry a folder in front of the sound's own
    // name.
    int clicks() const {
        int n = 0;
        for (const auto& call : audio().calls()) {
            // The comparison yields a bool, which adds 1 for a matching call and 0 otherwise.
            // Checking the kind keeps a preload or another call on the same file from counting.
            n += call.kind == RecordingAudioBackend::Call::Kind::PlayEffect &&
                 call.file.find(NuboSoundManager::kClickSound) != std::string::npos;
        }
        return n;
    }

private:
    // A void helper is needed because googletest's ASSERT macros cannot be used in a constructor.
    // A failure leaves only this function; the constructor carries on and the test is marked as
    // failed.
    void writePicture(const char* file, float width) const {
        RefPtr<Image> picture = create<Image>(static_cast<int>(width), 70);
        ASSERT_TRUE(picture->saveToPNG(folder() + "/" + file));
    }
};

// Stands in for a game view under the bar. Its counter tells whether a tap got past the bar: the
// count rises when the bar lets the touch through and stays put when the bar swallows it.
class CountingView : public NuboBaseView {
public:
    bool onTouchBegan(Touch*, Event*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

// Compares in the parent's space, unlike ButtonStage::world(). A null node ends only this helper,
// so the calling test goes on to its next line.
void expectAt(Node* node, Vec2 expected) {
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR(node->getPositionX(), expected.x, 1e-3f) << node->getName();
    EXPECT_NEAR(node->getPositionY(), expected.y, 1e-3f) << node->getName();
}

// Both expected points are in world coordinates, and menuOrigin is also where the settings button
// must appear.
struct PlacementCase {
    const char* name;
    Size window;
    Rect safeArea;  // empty: the whole window
    Vec2 menuOrigin;
    Vec2 next;
};

class ButtonPlacement : public ::testing::TestWithParam<PlacementCase> {};

// On the design screen s is 1: the menu is at x = 50 and y = 1024 - 60 = 964, the next button at x
// = 680 - 40 = 640. A safe top at 980 takes off another 44, giving 920. On 1024 x 1024 the width
// ratio is about 1.51 but the height ratio is 1, and the offsets stay at 50 and 40, so the smaller
// ratio sets the scale.
TEST_P(ButtonPlacement, CornerButtonsSitBelowTheSafeTop) {
    const PlacementCase& c = GetParam();
    ButtonStage stage(c.window, c.safeArea);
    Layer* layer = Layer::getInstance();
    float s = NuboScreenManager::getInstance().getScreenSmallScale680_1024();
    EXPECT_NEAR(layer->getMenuOrigin().x, c.menuOrigin.x, 1e-3f);
    EXPECT_NEAR(layer->getMenuOrigin().y, c.menuOrigin.y, 1e-3f);
    // The margin is scaled together with the button width, so the gaps shrink and grow with the
    // pictures.
    EXPECT_FLOAT_EQ(layer->getStep(), (kSettingsWidth + Layer::kMargin) * s);
    // The settings button is at the menu's own origin, so its world position must equal
    // getMenuOrigin().
    EXPECT_NEAR(stage.world(stage.button(Layer::kSetOnName)).x, c.menuOrigin.x, 1e-3f);
    EXPECT_NEAR(stage.world(stage.button(Layer::kSetOnName)).y, c.menuOrigin.y, 1e-3f);
    EXPECT_NEAR(stage.world(stage.next()).x, c.next.x, 1e-3f);
    EXPECT_NEAR(stage.world(stage.next()).y, c.next.y, 1e-3f);
    EXPECT_FLOAT_EQ(stage.button(Layer::kHomeName)->getScale(), s);
}

// 720 x 1280: s = 720 / 680, the row 60 x 1280 / 1024 = 75 below the safe top. The notch of
// 88.7 points (with a 30-point bottom bar) is truncated to 88.
INSTANTIATE_TEST_SUITE_P(
    ButtonLayer, ButtonPlacement,
    ::testing::Values(
        PlacementCase{"DesignScreen", {680, 1024}, {}, {50, 964}, {640, 964}},
        PlacementCase{"DesignScreenNotch", {680, 1024}, {0, 0, 680, 980}, {50, 920}, {640, 920}},
        PlacementCase{
            "Tall", {720, 1280}, {}, {50 * 720 / 680.0f, 1205}, {720 - 40 * 720 / 680.0f, 1205}},
        PlacementCase{"TallNotch",
                      {720, 1280},
                      {0, 30, 720, 1161.3f},
                      {50 * 720 / 680.0f, 1117},
                      {720 - 40 * 720 / 680.0f, 1117}},
        PlacementCase{"Square", {1024, 1024}, {}, {50, 964}, {984, 964}}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one full cycle: folded in, folded out by two quick taps, folded in by a tap on empty
// space. Positions are in steps g below the menu origin, and the counting view in the main layer
// shows which taps the bar keeps for itself.
TEST(ButtonLayer, FoldsOutOnTheSettingsButtonAndInOnATapElsewhere) {
    ButtonStage stage;
    float g = Layer::getInstance()->getStep();
    Vec2 origin = Layer::getInstance()->getMenuOrigin();
    auto* view = create<CountingView>();
    NuboMainLayer::getInstance()->addUINode(view);

    EXPECT_FALSE(stage.button(Layer::kHomeName)->isVisible()) << "built folded in";
    expectAt(stage.button(Layer::kMapName), {0, -2 * g});
    stage.tap({360, 640});
    EXPECT_EQ(view->touches, 1) << "folded in, the bar lets taps through";

    stage.tap(origin);
    // Only a few frames pass, so the second tap lands while the buttons are still moving.
    stage.step(3);
    stage.tap(origin);  // a second fold-out takes over each button's move
    // A single running action shows that the second fold-out replaced the first move. Two moves at
    // once would pull the button about and could leave it off its slot.
    EXPECT_EQ(stage.button(Layer::kHomeName)->getNumberOfRunningActions(), 1u);
    stage.advance(0.5f);
    EXPECT_EQ(stage.clicks(), 2);
    // Where a button must end up after the fold-out, relative to the menu.
    struct Out {
        const char* name;
        Vec2 at;
        bool visible;
    };
    // Home goes one step to the right, the others go down. The two music buttons share the slot at
    // -g and the two settings buttons share the origin, with one of each pair visible. Map starts
    // at -2g and moves to -5g, which keeps it clear of save at -2g and common at -3g.
    for (const Out& out :
         {Out{Layer::kHomeName, {g, 0}, true}, Out{Layer::kMusicOnName, {0, -g}, true},
          Out{Layer::kMusicOffName, {0, -g}, false}, Out{Layer::kSaveName, {0, -2 * g}, true},
          Out{Layer::kCommonName, {0, -3 * g}, true}, Out{Layer::kMapName, {0, -5 * g}, true},
          Out{Layer::kSetOnName, {0, 0}, false}, Out{Layer::kSetOffName, {0, 0}, true}}) {
        Node* button = stage.button(out.name);
        expectAt(button, out.at);
        EXPECT_EQ(button->isVisible(), out.visible) << out.name;
        // Whatever turning the fold-out does, the button must finish upright.
        EXPECT_FLOAT_EQ(button->getRotation(), 0) << out.name;
    }

    stage.tap({360, 640});
    // The count stays at 1 from the earlier tap: while folded out, the bar swallows a tap beside
    // its buttons.
    EXPECT_EQ(view->touches, 1) << "the tap that folds in goes no further";
    stage.advance(0.5f);
    EXPECT_EQ(stage.clicks(), 2) << "folding in on a stray tap is silent";
    // These buttons slide back behind the settings button and are hidden there; the map button is
    // the exception and stays visible at its folded-in place.
    for (const char* name : {Layer::kHomeName, Layer::kMusicOnName, Layer::kSaveName,
                             Layer::kCommonName, Layer::kSetOffName}) {
        expectAt(stage.button(name), {0, 0});
        EXPECT_FALSE(stage.button(name)->isVisible()) << name;
    }
    expectAt(stage.button(Layer::kMapName), {0, -2 * g});
    EXPECT_TRUE(stage.button(Layer::kMapName)->isVisible());
    EXPECT_TRUE(stage.button(Layer::kSetOnName)->isVisible());
}

// The on and off buttons lie on the same spot, so tapping one point twice switches the sound off
// and on again. The click count depends on order: the click is requested before the switch
// changes, so it is heard when turning off and lost when turning on.
TEST(ButtonLayer, MusicButtonsFlipTheSoundSwitch) {
    ButtonStage stage;
    Vec2 music = Layer::getInstance()->getMenuOrigin() + Vec2{0, -Layer::getInstance()->getStep()};
    NuboSoundManager& sound = NuboSoundManager::getInstance();
    stage.tap(Layer::getInstance()->getMenuOrigin());
    stage.advance(0.5f);

    stage.tap(music);
    EXPECT_FALSE(sound.getSoundSwitch());
    // Switching off sets the background music volume to 0, and switching on brings it back to 1.
    EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0);
    EXPECT_FALSE(stage.button(Layer::kMusicOnName)->isVisible());
    EXPECT_TRUE(stage.button(Layer::kMusicOffName)->isVisible());
    EXPECT_TRUE(stage.button(Layer::kSetOffName)->isVisible()) << "a button tap keeps it out";
    EXPECT_EQ(stage.clicks(), 2) << "fold-out and music-off both click";

    stage.tap(music);
    EXPECT_TRUE(sound.getSoundSwitch());
    EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 1);
    EXPECT_TRUE(stage.button(Layer::kMusicOnName)->isVisible());
    EXPECT_FALSE(stage.button(Layer::kMusicOffName)->isVisible());
    EXPECT_EQ(stage.clicks(), 2) << "the click of music-on comes while the sound is still off";

    stage.tap({360, 640});
    stage.advance(0.5f);
    // The switch is changed behind the bar's back while it is folded in, so the right music button
    // can only appear if the fold-out reads the switch afresh.
    sound.onStopSound();
    stage.tap(Layer::getInstance()->getMenuOrigin());
    stage.advance(0.5f);
    EXPECT_FALSE(stage.button(Layer::kMusicOnName)->isVisible())
        << "the fold-out follows the switch";
    EXPECT_TRUE(stage.button(Layer::kMusicOffName)->isVisible());
}

// One step of the game's path: the scene in which next is tapped, the scene that must follow, and
// whether a loading cover hides the change.
struct NextCase {
    CURRENTSCENE from;
    CURRENTSCENE to;
    bool withCover;
};

class NextButton : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextButton, GoesOnFromTheStep) {
    ButtonStage stage;
    NuboScreenManager& screens = NuboScreenManager::getInstance();
    // Written straight to the field, with no scene change, so the tap handler has just this value
    // to choose the next scene from.
    screens.CurrentScene = GetParam().from;
    stage.tap(stage.world(stage.next()));
    EXPECT_EQ(screens.CurrentScene, GetParam().to);
    bool covered = false;
    // The cover is looked for by type among the effect layer's children, because a sparkle or
    // another effect may be there too.
    for (Node* child : NuboEffectLayer::getInstance()->getChildren()) {
        covered = covered || dynamic_cast<LoadingView*>(child) != nullptr;
    }
    EXPECT_EQ(covered, GetParam().withCover);
    EXPECT_EQ(stage.clicks(), 1);
}

// Basket leads on to its dress-up step without a cover; the other three scenes end on the map and
// are covered.
INSTANTIATE_TEST_SUITE_P(ButtonLayer, NextButton,
                         ::testing::Values(NextCase{CS_BASKET, CS_BASKET_DRESSUP, false},
                                           NextCase{CS_MASK, CS_MAP, true},
                                           NextCase{CS_DRESSUP, CS_MAP, true},
                                           NextCase{CS_SHOW, CS_MAP, true}),
                         [](const auto& info) { return "From" + sceneName(info.param.from); });

// Starts both rounds from the dress-up scene, where the map button is available, folds the bar
// out, taps one button and checks that the scene changes and the column folds in by itself.
TEST(ButtonLayer, HomeAndMapSwitchWithTheCoverAndFoldIn) {
    ButtonStage stage;
    NuboScreenManager& screens = NuboScreenManager::getInstance();
    struct Tap {
        const char* name;
        CURRENTSCENE to;
    };
    for (const Tap& tap : {Tap{Layer::kMapName, CS_MAP}, Tap{Layer::kHomeName, CS_HOME}}) {
        screens.CurrentScene = CS_DRESSUP;
        // The field alone does not update the bar; changeScene() makes it adapt to the scene,
        // which matters in the second round because the first one ended on the map.
        Layer::getInstance()->changeScene();
        stage.advance(0.5f);
        stage.tap(Layer::getInstance()->getMenuOrigin());
        // The tap position is read from the node, so the move must be over before the button is
        // tapped.
        stage.advance(0.5f);
        stage.tap(stage.world(stage.button(tap.name)));
        EXPECT_EQ(screens.CurrentScene, tap.to) << tap.name;
        EXPECT_FALSE(stage.next()->isVisible()) << "hidden at every switch";
        stage.advance(0.5f);
        EXPECT_FALSE(stage.button(Layer::kSetOffName)->isVisible()) << tap.name;
        EXPECT_FALSE(stage.button(Layer::kHomeName)->isVisible()) << tap.name;
        // Gives the switch and its cover time to finish before the next round sets the scene
        // again.
        stage.advance(3);
    }
}

// The flags are separate because a button keeps its own visible flag under a hidden layer: on the
// logo and home scenes the layer is hidden while next and map still report true.
struct SceneCase {
    CURRENTSCENE scene;
    bool layerShown;
    bool nextAndMapShown;
};

class SceneAdaptation : public ::testing::TestWithParam<SceneCase> {};

TEST_P(SceneAdaptation, ShowsWhatTheSceneNeeds) {
    ButtonStage stage;
    NuboScreenManager::getInstance().CurrentScene = GetParam().scene;
    Layer::getInstance()->changeScene();
    EXPECT_EQ(Layer::getInstance()->isVisible(), GetParam().layerShown);
    EXPECT_EQ(stage.next()->isVisible(), GetParam().nextAndMapShown);
    EXPECT_EQ(stage.button(Layer::kMapName)->isVisible(), GetParam().nextAndMapShown);
}

INSTANTIATE_TEST_SUITE_P(ButtonLayer, SceneAdaptation,
                         ::testing::Values(SceneCase{CS_LOGO, false, true},
                                           SceneCase{CS_HOME, false, true},
                                           SceneCase{CS_MAP, true, false},
                                           SceneCase{CS_MASK, true, true},
                                           SceneCase{CS_TROPHY, true, true}),
                         [](const auto& info) { return sceneName(info.param.scene); });

// The home button is checked as well, since it proves that the fold-out took place; without it a
// bar that never opened would also pass.
TEST(ButtonLayer, MapButtonStaysHiddenWhenFoldingOutOnTheMap) {
    ButtonStage stage;
    NuboScreenManager::getInstance().CurrentScene = CS_MAP;
    Layer::getInstance()->changeScene();
    stage.advance(0.5f);
    stage.tap(Layer::getInstance()->getMenuOrigin());
    stage.advance(0.5f);
    EXPECT_TRUE(stage.button(Layer::kHomeName)->isVisible());
    EXPECT_FALSE(stage.button(Layer::kMapName)->isVisible());
}

// The sparkle and its sound belong to the change from hidden to shown. Showing a visible button
// again or hiding it must add neither.
TEST(ButtonLayer, NextSparklesOnlyWhenItAppears) {
    ButtonStage stage;
    Layer* layer = Layer::getInstance();
    NuboEffectLayer* effects = NuboEffectLayer::getInstance();
    // Counts recorded calls of any kind that name the sound, so even a call other than a play
    // would be noticed.
    auto chimes = [&] {
        int n = 0;
        for (const auto& call : stage.audio().calls()) {
            n += call.file.find(Layer::kNextSound) != std::string::npos;
        }
        return n;
    };
    layer->onNextVisible(true);
    EXPECT_EQ(effects->getChildrenCount(), 0u) << "already shown: no sparkle";
    EXPECT_EQ(chimes(), 0);
    layer->onNextVisible(false);
    EXPECT_FALSE(stage.next()->isVisible());
    EXPECT_EQ(chimes(), 0);
    layer->onNextVisible(true);
    EXPECT_TRUE(stage.next()->isVisible());
    ASSERT_EQ(effects->getChildrenCount(), 1u);
    auto* sparkle = dynamic_cast<ParticleSystem*>(effects->getChildren().front());
    ASSERT_NE(sparkle, nullptr);
    // The sparkle lives in the effect layer, not in the button's menu, so it must be given the
    // button's world position.
    EXPECT_EQ(sparkle->getPosition(), stage.world(stage.next()));
    EXPECT_EQ(chimes(), 1);
}

// The three clicks are the fold-out, common and save. Both buttons pulse around the screen scale
// s: after 0.2 seconds they are at 1.2 times s, after another 0.2 seconds back at s.
TEST(ButtonLayer, HostActionAndSavePulseTheirButtons) {
    ButtonStage stage;
    float s = NuboScreenManager::getInstance().getScreenSmallScale680_1024();
    stage.tap(Layer::getInstance()->getMenuOrigin());
    stage.advance(0.5f);
    Node* common = stage.button(Layer::kCommonName);
    Node* save = stage.button(Layer::kSaveName);
    stage.tap(stage.world(common));
    stage.tap(stage.world(save));
    EXPECT_TRUE(HostCalls::getInstance().wasCalled("showCommon"));
    stage.advance(0.2f);
    EXPECT_NEAR(common->getScale(), 1.2f * s, 1e-4f);
    EXPECT_NEAR(save->getScale(), 1.2f * s, 1e-4f);
    stage.advance(0.2f);
    EXPECT_FLOAT_EQ(common->getScale(), s);
    EXPECT_FLOAT_EQ(save->getScale(), s);
    EXPECT_EQ(stage.clicks(), 3);
}

}  // namespace
}  // namespace nubo
