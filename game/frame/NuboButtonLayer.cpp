/*
 * Builds the button bar in onRun(), which fixes the scale, the column step and the menu origin
 * that later layout depends on. After that the column moves through fold lists: onSetOn() and
 * onSetOff() say where each button goes, runFolds() clears what is still running, and foldButton()
 * plays the motion. Scene changes and the home and map buttons all use the same silent fold-in.
 * The scene table decides whether the bar, next and map show, and the sound switch decides between
 * the two music buttons.
 */
#include "game/frame/NuboButtonLayer.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/SetVisible.h"
#include "engine/actions/Spawn.h"
#include "engine/scene/Director.h"
#include "game/frame/LayerSingleton.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboEffectManager.h"
#include "game/frame/NuboFrameHooks.h"
#include "game/frame/NuboSceneTable.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/frame/NuboUiLayer.h"
#include "game/host/NuboSDKManager.h"

namespace nubo {
namespace {

void playClick() {
    NuboSoundManager::getInstance().onPlayEffect(NuboSoundManager::kClickSound);
}

}  // namespace

NuboButtonLayer* NuboButtonLayer::getInstance() {
    return layerSingleton<NuboButtonLayer>();
}

bool NuboButtonLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    onRun();
    return true;
}

// Each button takes scale_ as it stands now, so onRun() has to set it before the first call.
MenuItemImage* NuboButtonLayer::addButton(const char* file, const char* name,
                                          void (NuboButtonLayer::*handler)(Ref*)) {
    // The button bar is a layer singleton that outlives its buttons, so the call-back may hold
    // the layer itself.
    MenuItemImage* button = MenuItemImage::create(
        file, file, file, [this, handler](Ref* sender) { (this->*handler)(sender); });
    button->setName(name);
    button->setScale(scale_);
    return button;
}

void NuboButtonLayer::onRun() {
    NuboScreenManager& screen = NuboScreenManager::getInstance();
    scale_ = screen.getScreenSmallScale680_1024();
    MenuItemImage* setOn = addButton(kSetOnFile, kSetOnName, &NuboButtonLayer::onSetOn);
    MenuItemImage* setOff = addButton(kSetOffFile, kSetOffName, &NuboButtonLayer::onSetOff);
    MenuItemImage* home = addButton(kHomeFile, kHomeName, &NuboButtonLayer::onHome);
    // The picture shows the present state and the handler does the opposite: the button for sound
    // on switches it off, and the other way round.
    MenuItemImage* musicOn = addButton(kMusicOnFile, kMusicOnName, &NuboButtonLayer::onMusicOff);
    MenuItemImage* musicOff = addButton(kMusicOffFile, kMusicOffName, &NuboButtonLayer::onMusicOn);
    MenuItemImage* next = addButton(kNextFile, kNextName, &NuboButtonLayer::onNext);
    MenuItemImage* save = addButton(kSaveFile, kSaveName, &NuboButtonLayer::onSave);
    MenuItemImage* common = addButton(kCommonFile, kCommonName, &NuboButtonLayer::onCommon);
    MenuItemImage* map = addButton(kMapFile, kMapName, &NuboButtonLayer::onMap);
    setOn->setPosition(0, 0);
    setOff->setPosition(0, 0);
    setOn_ = setOn;
    setOff_ = setOff;
    home_ = home;
    musicOn_ = musicOn;
    musicOff_ = musicOff;
    next_ = next;
    save_ = save;
    common_ = common;
    map_ = map;

    Menu* menu = Menu::create({home, musicOn, musicOff, save, common, map, setOn, setOff});
    menu->setName(kMenuName);
    addChild(menu);
    menu->setPosition(0, 0);
    menu_ = menu;

    Size window = Director::getInstance().getWinSize();
    Rect safe = Director::getInstance().getSafeAreaRect();
    float width = setOn->getContentSize().width;
    // With a window 1000 high and a safe area from 30 up to 950, the inset is 50. kRowDrop grows
    // with the window, so at twice kDesignHeight the row sits 120 below the safe area.
    int topInset = static_cast<int>(window.height - safe.origin.y - safe.size.height);
    float rowY = window.height - static_cast<float>(topInset) -
                 kRowDrop * (window.height / NuboScreenManager::kDesignHeight);
    // With a width of 80, a margin of 10 and a scale of 0.5, the step is 45 and the origin's x is
    // 25.
    step_ = (width + margin_) * scale_;
    menuOrigin_ = {(width * 0.5f + margin_) * scale_, rowY};

    Menu* nextMenu = Menu::create({next});
    nextMenu->setName(kNextMenuName);
    addChild(nextMenu);
    nextMenu->setPosition(0, 0);
    nextMenu_ = nextMenu;
    next->setPosition(window.width - (next->getContentSize().width * 0.5f + margin_) * scale_,
                      rowY);
    // The pulse runs between fixed sizes worked out here: a scale of 0.5 swings between 0.4 and
    // 0.6, three seconds a round. Both axes have the same scale, so either serves as the base.
    next->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(kNextPulseDuration, 0.8f * next->getScaleX()),
                         ScaleTo::create(kNextPulseDuration, 1.2f * next->getScaleY()))));

    menu->setPosition(menuOrigin_);
    // The more-games button sits on the layer, not in the menu; the folds place it.
    if (Node* moreGames = NuboFrameHooks::getInstance().createMoreGamesButton()) {
        addChild(moreGames);
        moreGames_ = moreGames;
        moreGames->setPosition(moreGamesPlace(kMoreGamesInSteps));
    }
    onSetOff(nullptr);
}

void NuboButtonLayer::onEnter() {
    Layer::onEnter();
    if (!touchListener_) {
        touchListener_ = EventListenerTouchOneByOne::create();
        touchListener_->setSwallowTouches(true);
        touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    }
    // cleanup() drops the registration, so a layer that comes back registers again.
    if (!touchListener_->isRegistered()) {
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            touchListener_.get(), this);
    }
}

// The layer claims a touch only while the fold-in button shows, so with the column in, taps pass
// it by. That button appears 0.3 s after the fold-out starts, and until then taps still pass.
bool NuboButtonLayer::onTouchBegan(Touch*, Event*) {
    MenuItemImage* setOff = setOff_.get();
    return setOff && setOff->isVisible();
}

void NuboButtonLayer::onTouchEnded(Touch*, Event*) {
    onSetOff(nullptr);
}

// The leaving button turns for 0.15 s and back for 0.15 s before it hides, and the arriving one
// waits the same 0.3 s, so they change places together. If either is missing, the other is left as
// it is.
void NuboButtonLayer::swapSettingsButtons(Node* leaving, Node* arriving) {
    if (!leaving || !arriving) {
        return;
    }
    leaving->runAction(Sequence::create(RotateTo::create(kSettingsTurnDuration, kSettingsTurnAngle),
                                        RotateTo::create(kSettingsTurnDuration, 0),
                                        SetVisible::create(false)));
    arriving->runAction(
        Sequence::create(DelayTime::create(2 * kSettingsTurnDuration), SetVisible::create(true)));
}

// Travel and tilt share the first 0.3 s, then the button straightens in 0.1 s, and only then does
// it hide, 0.4 s after the start.
void NuboButtonLayer::foldButton(Node* button, Vec2 target, float tilt, bool out, bool hideAfter) {
    if (!button) {
        return;
    }
    ActionInterval* move = MoveTo::create(kFoldDuration, target);
    ActionInterval* eased = out ? static_cast<ActionInterval*>(EaseBackOut::create(move))
                                : static_cast<ActionInterval*>(EaseBackIn::create(move));
    Spawn* travel = Spawn::create(eased, RotateTo::create(kFoldDuration, tilt));
    RotateTo* straighten = RotateTo::create(kUntiltDuration, 0);
    button->runAction(hideAfter ? Sequence::create(travel, straighten, SetVisible::create(false))
                                : Sequence::create(travel, straighten));
}

// stopAllActions() ends every action on the button, not only a fold. The next button, with its
// endless pulse, must therefore stay out of these lists.
void NuboButtonLayer::runFolds(std::initializer_list<Fold> folds, bool out) {
    for (const Fold& fold : folds) {
        if (!fold.button) {
            continue;
        }
        // A fold started while the last one still runs takes over from where the button is.
        fold.button->stopAllActions();
        // An empty showFirst keeps the visibility set elsewhere, which for the map button comes
        // from changeScene().
        if (fold.showFirst) {
            fold.button->setVisible(*fold.showFirst);
        }
        foldButton(fold.button, fold.target, fold.tilt, out, fold.hideAfter);
    }
}

// Targets count from the settings buttons at the menu's (0, 0): with a step of 45, home goes to
// (45, 0), save to (0, -90) and map to (0, -225). Both music buttons travel to one place and the
// sound switch decides which is seen.
void NuboButtonLayer::onSetOn(Ref*) {
    playClick();
    swapSettingsButtons(setOn_.get(), setOff_.get());
    bool soundOn = NuboSoundManager::getInstance().getSoundSwitch();
    runFolds(
        {{home_.get(), {step_, 0}, kFoldTilt, true, false},
         {musicOn_.get(), {0, -step_}, -kFoldTilt, soundOn, false},
         {musicOff_.get(), {0, -step_}, -kFoldTilt, !soundOn, false},
         {save_.get(), {0, -2 * step_}, -kFoldTilt, true, false},
         {common_.get(), {0, -3 * step_}, -kFoldTilt, true, false},
         {map_.get(), {0, -5 * step_}, -kFoldTilt, std::nullopt, false},
         {moreGames_.get(), moreGamesPlace(kMoreGamesOutSteps), -kFoldTilt, std::nullopt, false}},
        true);
}

// Folding in when the column is already in ends in the same places, so callers need not check the
// state first. The map button is not hidden here but stops two steps down.
void NuboButtonLayer::onSetOff(Ref* sender) {
    if (sender) {
        playClick();
    }
    swapSettingsButtons(setOff_.get(), setOn_.get());
    runFolds(
        {{home_.get(), {0, 0}, kFoldTilt, std::nullopt, true},
         {musicOn_.get(), {0, 0}, -kFoldTilt, std::nullopt, true},
         {musicOff_.get(), {0, 0}, -kFoldTilt, std::nullopt, true},
         {save_.get(), {0, 0}, -kFoldTilt, std::nullopt, true},
         {common_.get(), {0, 0}, -kFoldTilt, std::nullopt, true},
         {map_.get(), {0, -2 * step_}, -kFoldTilt, std::nullopt, false},
         {moreGames_.get(), moreGamesPlace(kMoreGamesInSteps), -kFoldTilt, std::nullopt, false}},
        false);
}

// The result is in layer coordinates, unlike the other fold targets, because this button is a
// child of the layer. With an origin y of 900 and a step of 45, six steps give 630, or 675 while
// the map button is hidden.
Vec2 NuboButtonLayer::moreGamesPlace(float stepsBelow) const {
    // Without the map button the more-games button moves up into its place.
    MenuItemImage* map = map_.get();
    float steps = map && map->isVisible() ? stepsBelow : stepsBelow - 1;
    return menuOrigin_ + Vec2(0, -steps * step_);
}

void NuboButtonLayer::onHome(Ref*) {
    onSetOff(nullptr);
    NuboScreenManager::getInstance().changeScene(CS_HOME, true);
    playClick();
}

void NuboButtonLayer::onMap(Ref*) {
    onSetOff(nullptr);
    NuboScreenManager::getInstance().changeScene(CS_MAP, true);
    playClick();
}

// The table row of CurrentScene names the next scene and whether to show loading; a scene without
// a row leads to the map.
void NuboButtonLayer::onNext(Ref*) {
    playClick();
    NuboScreenManager& screens = NuboScreenManager::getInstance();
    const NuboSceneRow* row = NuboSceneTable::getInstance().getRow(screens.CurrentScene);
    if (!row) {
        screens.changeScene(CS_MAP, true);
        return;
    }
    screens.changeScene(row->nextScene, row->nextWithLoading);
}

void NuboButtonLayer::onMusicOff(Ref*) {
    playClick();
    NuboSoundManager::getInstance().onStopSound();
    showMusicSwitch();
}

void NuboButtonLayer::onMusicOn(Ref*) {
    // The click is asked for while the sound is still off, so this one tap is silent.
    playClick();
    NuboSoundManager::getInstance().onPlaySound();
    showMusicSwitch();
}

// The second button is set from the first, so exactly one of the two shows.
void NuboButtonLayer::showMusicSwitch() {
    MenuItemImage* on = musicOn_.get();
    MenuItemImage* off = musicOff_.get();
    if (!on || !off) {
        return;
    }
    on->setVisible(NuboSoundManager::getInstance().getSoundSwitch());
    off->setVisible(!on->isVisible());
}

void NuboButtonLayer::onSave(Ref*) {
    // The banner stays hidden while the screenshot view is open.
    if (Node* screenshot = NuboFrameHooks::getInstance().createScreenshotView()) {
        NuboUiLayer::getInstance()->addHideBannerUI(screenshot);
    }
    playClick();
    NuboEffectManager::getInstance().playToBigToSmall(save_.get());
}

void NuboButtonLayer::onCommon(Ref*) {
    NuboSDKManager::showCommon();
    playClick();
    if (MenuItemImage* common = common_.get()) {
        // Puts back the normal scale first, so a quick second tap does not start from whatever
        // size an earlier effect left.
        common->setScale(scale_);
        NuboEffectManager::getInstance().playToBigToSmall(common);
    }
}

// CurrentScene must already hold the new scene; one without a table row shows the bar, next and
// map. The fold comes last because moreGamesPlace() reads the map visibility set just before it.
void NuboButtonLayer::changeScene() {
    const NuboSceneRow* row =
        NuboSceneTable::getInstance().getRow(NuboScreenManager::getInstance().CurrentScene);
    setVisible(!row || row->showButtonBar);
    bool nextAndMap = !row || row->showNextAndMap;
    if (MenuItemImage* next = next_.get()) {
        next->setVisible(nextAndMap);
    }
    if (MenuItemImage* map = map_.get()) {
        map->setVisible(nextAndMap);
    }
    onSetOff(nullptr);
}

std::vector<MenuItemImage*> NuboButtonLayer::sceneLeavingButtons() const {
    std::vector<MenuItemImage*> buttons;
    for (const WeakPtr<MenuItemImage>& button : {home_, map_, next_}) {
        if (MenuItemImage* item = button.get()) {
            buttons.push_back(item);
        }
    }
    return buttons;
}

// Asking to show a button that already shows returns early, so repeated calls do not repeat the
// particles and the chime.
void NuboButtonLayer::onNextVisible(bool show) {
    MenuItemImage* next = next_.get();
    if (!next || (show && next->isVisible())) {
        return;
    }
    next->setVisible(show);
    if (show) {
        NuboEffectLayer::getInstance()->addParticle(kNextParticleFile, next);
        NuboSoundManager::getInstance().onPlayEffect(kNextSound);
    }
}

ContentNeeds NuboButtonLayer::contentNeeds() {
    return {.owner = "NuboButtonLayer",
            .pictures = {kSetOnFile, kSetOffFile, kHomeFile, kMusicOnFile, kMusicOffFile, kNextFile,
                         kSaveFile, kCommonFile, kMapFile},
            .particles = {kNextParticleFile},
            .sounds = {kNextSound}};
}

}  // namespace nubo
