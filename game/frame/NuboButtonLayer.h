#pragma once

#include <initializer_list>
#include <optional>
#include <vector>
#include "engine/content/ContentNeeds.h"

#include "engine/base/RefPtr.h"
#include "engine/base/WeakPtr.h"
#include "engine/input/Event.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItemImage.h"

namespace nubo {

// The game's permanent menu over the scene view. The settings button in the top-left corner
// folds a column out (home, music, save, host action, map) and back in; the next button in the
// top-right corner pulses and is shown by the steps once their goal is reached. While the column
// is out, a tap anywhere no button takes folds it in and goes no further.
class NuboButtonLayer : public Layer {
public:
    static constexpr float kMargin = 10;
    // Distance of the button row below the top of the safe area, in design points of height.
    static constexpr float kRowDrop = 60;
    static constexpr float kSettingsTurnDuration = 0.15f;
    static constexpr float kSettingsTurnAngle = 60;
    static constexpr float kFoldDuration = 0.3f;
    static constexpr float kUntiltDuration = 0.1f;
    static constexpr float kFoldTilt = 60;
    static constexpr float kNextPulseDuration = 1.5f;
    // Where the more-games button sits, in steps below the menu origin while the map button
    // shows (one step less without it).
    static constexpr float kMoreGamesOutSteps = 6;
    static constexpr float kMoreGamesInSteps = 3;

    static constexpr const char* kSetOnFile = "mainbtn_set_on.png";
    static constexpr const char* kSetOffFile = "mainbtn_set_off.png";
    static constexpr const char* kHomeFile = "mainbtn_home.png";
    static constexpr const char* kMusicOnFile = "mainbtn_music_on.png";
    static constexpr const char* kMusicOffFile = "mainbtn_music_off.png";
    static constexpr const char* kNextFile = "mainbtn_next.png";
    static constexpr const char* kSaveFile = "mainbtn_save.png";
    static constexpr const char* kCommonFile = "mainbtn_common.png";
    static constexpr const char* kMapFile = "mainbtn_map.png";
    static constexpr const char* kNextParticleFile = "xiaoxing.plist";
    static constexpr const char* kNextSound = "lingling.mp3";
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();

    // Node names, for scripts and tests that reach the buttons by path.
    static constexpr const char* kMenuName = "menu";
    static constexpr const char* kNextMenuName = "next_menu";
    static constexpr const char* kSetOnName = "set_on";
    static constexpr const char* kSetOffName = "set_off";
    static constexpr const char* kHomeName = "home";
    static constexpr const char* kMusicOnName = "music_on";
    static constexpr const char* kMusicOffName = "music_off";
    static constexpr const char* kNextName = "next";
    static constexpr const char* kSaveName = "save";
    static constexpr const char* kCommonName = "common";
    static constexpr const char* kMapName = "map";

    static NuboButtonLayer* getInstance();

    bool init() override;
    void onRun();
    void onEnter() override;

    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);

    // Fold the column out and in; folding in is silent without a sender (not a real tap).
    void onSetOn(Ref* sender);
    void onSetOff(Ref* sender);
    void onHome(Ref* sender);
    void onMap(Ref* sender);
    void onNext(Ref* sender);
    void onMusicOff(Ref* sender);
    void onMusicOn(Ref* sender);
    void onSave(Ref* sender);
    void onCommon(Ref* sender);

    // Adapts the buttons to the scene just set, before its view is built.
    void changeScene();
    // Shows or hides the next button; showing it when it was hidden sparkles and chimes.
    void onNextVisible(bool show);
    // The buttons that switch to another scene: home, map and next (those that exist).
    std::vector<MenuItemImage*> sceneLeavingButtons() const;

    // Where the settings buttons sit, the point the whole column is laid out from.
    Vec2 getMenuOrigin() const { return menuOrigin_; }
    // The distance between two buttons of the column.
    float getStep() const { return step_; }

private:
    // One button's part in a fold: where it goes, its tilt on the way, whether it is shown or
    // hidden first (empty: left as it is) and whether it hides once in place.
    struct Fold {
        Node* button;
        Vec2 target;
        float tilt;
        std::optional<bool> showFirst;
        bool hideAfter;
    };

    MenuItemImage* addButton(const char* file, const char* name,
                             void (NuboButtonLayer::*handler)(Ref*));
    // Moves a column button to its place with a tilt that straightens out at the end; folding
    // out overshoots into place, folding in pulls back first.
    static void foldButton(Node* button, Vec2 target, float tilt, bool out, bool hideAfter);
    // One settings button spins and hides while the other appears in its place.
    static void swapSettingsButtons(Node* leaving, Node* arriving);
    static void runFolds(std::initializer_list<Fold> folds, bool out);
    // The music button that shows is the one for the sound switch's state.
    void showMusicSwitch();
    Vec2 moreGamesPlace(float stepsBelow) const;

    float margin_ = kMargin;
    float scale_ = 1;
    float step_ = 0;
    Vec2 menuOrigin_;
    WeakPtr<Menu> menu_;
    WeakPtr<Menu> nextMenu_;
    WeakPtr<MenuItemImage> setOn_;
    WeakPtr<MenuItemImage> setOff_;
    WeakPtr<MenuItemImage> home_;
    WeakPtr<MenuItemImage> musicOn_;
    WeakPtr<MenuItemImage> musicOff_;
    WeakPtr<MenuItemImage> next_;
    WeakPtr<MenuItemImage> save_;
    WeakPtr<MenuItemImage> common_;
    WeakPtr<MenuItemImage> map_;
    WeakPtr<Node> moreGames_;
    RefPtr<EventListenerTouchOneByOne> touchListener_;
};

}  // namespace nubo
