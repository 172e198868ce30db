#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/content/ContentNeeds.h"
#include "engine/math/Vec2.h"
#include "game/toolkit/MoveToolView.h"

namespace nubo {

class MaskView;
class Sprite;

// The spa step's shelf: five pages of tools along the bottom. Dragged over the girl, shampoo
// foams her hair, the shower wets it and rinses the foam, the dryer dries it, the wet towel wipes
// the dirt off her face, the clothes and shoes dress her and the perfume sprays its scent. The
// basin and the toy are clicked instead. The step is done when each of nine tasks has been begun
// (picking a tool up or clicking it is what counts); the end of the drag that finds them all
// begun shows the celebration and the next button once, opens the next step and earns the first
// trophy.
class MaskToolView : public MoveToolView {
public:
    static constexpr const char* kLayoutFile = "1_ui.csb";
    static constexpr int kPageCount = 5;

    // Tool names on the shelf, and the pages the towel and the toy must be on.
    static constexpr const char* kShampoo = "xifaye";
    static constexpr const char* kShower = "pentou1";
    static constexpr const char* kDryer = "chuifengji";
    static constexpr const char* kBasin = "shuipen";
    static constexpr const char* kTowel = "maojin";
    static constexpr const char* kToy = "wanju";
    static constexpr const char* kClothes = "yifu";
    static constexpr const char* kShoes = "xiezi";
    static constexpr const char* kPerfume = "xiangshui";
    static constexpr const char* kTowelPage = "tool2";
    static constexpr const char* kToyPage = "tool3";
    // The mark inside the toy tool that shows once the toy is in its box.
    static constexpr const char* kToyDoneMark = "wanju";

    // Pictures of the dragged copies and of what the tools leave on the girl.
    static constexpr const char* kShampooCopyFile = "1/2/xiaoshou.png";
    static constexpr const char* kShowerCopyFile = "1/2/dh9.png";
    static constexpr const char* kDryerCopyFile = "1/2/dh8.png";
    static constexpr const char* kWetTowelCopyFile = "1/2/dh6.png";
    static constexpr const char* kFoamFile = "1/2/paopao.png";
    static constexpr const char* kDropFile = "shui.png";
    // The face dirt is painted from its canvas toward the clean picture.
    static constexpr const char* kDirtCanvasFile = "1/3/zhang1.png";
    static constexpr const char* kCleanFaceFile = "1/3/zhang0.png";
    static constexpr int kTowelRadius = 50;

    static constexpr const char* kShowerParticleFile = "pentou.plist";
    static constexpr const char* kDryerParticleFile = "chuifengji.plist";
    static constexpr const char* kFoamParticleFile = "paopao1.plist";
    static constexpr const char* kPerfumeParticlePrefix = "xiangshui";
    static constexpr const char* kParticleSuffix = ".plist";
    static constexpr const char* kShowerSound = "pentou.mp3";
    static constexpr const char* kDryerSound = "chuifengji.mp3";
    static constexpr const char* kFoamSound = "tumopaopao.mp3";
    static constexpr const char* kScrubSound = "shua.mp3";
    static constexpr const char* kTowelInBasinSound = "anniuB.mp3";

    // Hair and spots change by this much opacity per touch move, so their speed follows the
    // finger.
    static constexpr int kOpacityStep = 5;
    static constexpr float kShowerTilt = 35;
    static constexpr float kShowerTiltDuration = 0.3f;
    static constexpr float kShowerParticleRotation = 0;
    static constexpr float kDryerParticleRotation = -100;
    // Side of the square round the spray point that rinses a bubble.
    static constexpr float kRinseSquare = 150;
    static constexpr float kFoamGrowDuration = 0.5f;
    static constexpr float kFoamRinseDuration = 0.1f;
    static constexpr float kSpotFadeDuration = 0.5f;
    static constexpr float kDropFall = 100;
    static constexpr float kDropDuration = 1;
    // The dry towel falls into the basin from this height of the basin's space.
    static constexpr float kTowelDropY = 500;
    static constexpr float kTowelDropDuration = 0.5f;
    static constexpr float kShoelaceDelay = 0.2f;

    // The nine tasks, in the order of `toolUsed`.
    enum Task {
        kTaskShampoo,
        kTaskShower,
        kTaskDryer,
        kTaskBasin,
        kTaskTowel,
        kTaskToy,
        kTaskClothes,
        kTaskShoes,
        kTaskPerfume,
        kTaskCount
    };

    static MaskToolView* create() { return nubo::create<MaskToolView>(); }
    // What the view loads, for the content check.
    static ContentNeeds contentNeeds();

    void onRun() override;
    void onExit() override;
    bool onToolDropBegan(Touch* touch) override;
    void onToolDropMoved(Touch* touch) override;
    void onToolDropEnded(Touch* touch) override;
    void onToolClick(Touch* touch) override;
    void onDecodePage() override;

    // Every wet spot dry again and its drops gone.
    void onClearShi();
    // Every foam bubble shrinks away.
    void onClearPaoPao();

    bool getToolUsed(Task task) const { return toolUsed_[task]; }
    bool getIsStepEnd() const { return isStepEnd_; }
    // A node of the shelf's layout by its chain of names, reported when missing.
    Node* getShelfNode(std::initializer_list<std::string_view> path) const;

private:
    enum class Tool { None, Shampoo, Shower, Dryer, Towel, Clothes, Shoes, Perfume, Basin, Toy };

    static Tool toolOf(const Node* node);
    MaskView* getMaskView() const;
    // The scene's close-up or whole figure node by its chain of names.
    Node* sceneNode(std::initializer_list<std::string_view> path) const;

    void beginDrag(Touch* touch, const std::string& copyFile, bool sourceVisible);
    void addCopyParticle(const std::string& file, Vec2 fraction, int zOrder, float rotation);
    bool beginTowelDrag(Touch* touch);

    void foamHair(Touch* touch);
    void showerHair(Touch* touch);
    void dryHair(Touch* touch);
    void wipeFace(Touch* touch);
    void dropTowelIntoBasin(Touch* touch);
    // Puts the dragged piece on the girl once the finger reaches the target that is not worn
    // yet; false while it has not.
    bool putOn(Touch* touch, Node* target);
    void putOnClothes(Touch* touch);
    void putOnShoes(Touch* touch);

    void wetSpots(Vec2 point);
    void rinseFoam(Vec2 point);
    void openBasin(Node* basinTool);
    void openShoelaces();
    void showStepEnd();
    void showFigure(bool closeUp);

    std::array<bool, kTaskCount> toolUsed_{};
    bool isStepEnd_ = false;
    int foamTicks_ = 0;
};

}  // namespace nubo
