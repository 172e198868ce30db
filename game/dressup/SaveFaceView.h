#pragma once

#include <initializer_list>
#include <string>

#include "engine/content/ContentNeeds.h"
#include "engine/math/Vec2.h"
#include "game/dressup/LookKind.h"
#include "game/frame/NuboBaseView.h"

namespace nubo {

class NuboListIconView;
struct LookRule;

// The base of the dress-up scenes: it draws every chosen item into its slot of the girl, the
// basket or the venue, flies a chosen item from its list icon to its slot, and takes and shows
// the picture of the decorated basket. What is shown is always read from NuboData at the moment
// of drawing; the subclass loads the UI node and the background node that hold the slots.
class SaveFaceView : public NuboBaseView {
public:
    static constexpr float kHalfSpinDuration = 0.15f;
    static constexpr int kSpinTurns = 2;
    // Equal to the spin's two turns, so the copy lands upright.
    static constexpr float kFlightDuration = 0.6f;
    static constexpr float kPetalDropHeight = 200;
    static constexpr float kPetalDropDuration = 0.2f;
    static constexpr const char* kLogNoSlot = "look: no slot \"%s\" to draw into";
    static constexpr const char* kLogNoBasket = "look: no basket \"%s\" to take a picture of";
    static constexpr const char* kLogFlatPicture =
        "look: the basket picture or the slot \"%s\" has no size, the slot is left as it is";
    // What it can draw, for the content checker.
    static ContentNeeds contentNeeds();

    // Decodes, side by side, the pictures the chosen items of these kinds show, so that drawing
    // the kinds one after another waits for the slowest picture rather than for all in turn.
    void preloadLooks(std::initializer_list<LookKind> kinds) const;

    // With an icon the icon's copy flies from `start` (world space) to the slot and the slot is
    // redrawn with a sparkle on landing; without one the slot is redrawn now, with a sparkle when
    // `effect` is set.
    void addTouFa(bool effect, NuboListIconView* icon, Vec2 start);
    void addTouShi(bool effect, NuboListIconView* icon, Vec2 start);
    void addXiangLian(bool effect, NuboListIconView* icon, Vec2 start);
    void addXieZi(bool effect, NuboListIconView* icon, Vec2 start);
    void addLianYiQun(bool effect, NuboListIconView* icon, Vec2 start);
    void addQiang(bool effect, NuboListIconView* icon, Vec2 start);
    void addDiMian(bool effect, NuboListIconView* icon, Vec2 start);
    void addHuaLan(bool effect, NuboListIconView* icon, Vec2 start);
    // The stage, then its side table (never with a sparkle).
    void addLiTai(bool effect, NuboListIconView* icon, Vec2 start);
    void addZhuoZi(bool effect, NuboListIconView* icon, Vec2 start);
    void addCaiDai(bool effect, NuboListIconView* icon, Vec2 start);
    void addDiBu(bool effect, NuboListIconView* icon, Vec2 start);
    void addHuaBian(bool effect, NuboListIconView* icon, Vec2 start);
    void addZhuangShi(bool effect, NuboListIconView* icon, Vec2 start);
    void addGuaJian(bool effect, NuboListIconView* icon, Vec2 start);
    // Petals never fly; with `effect` they drop into the basket with a sparkle.
    void addHuaBan(bool effect);
    void addLiTaiZhuoZi();

    // Flies a copy of the icon's picture in the effect layer from `start` to the slot, spinning
    // twice, and on landing redraws the kind named `kindName` with a sparkle.
    void addListIcon(Node* slot, NuboListIconView* icon, Vec2 start, const std::string& kindName);

    // Renders the basket ("lanzi" of the UI node) into a new window-sized picture kept in
    // NuboData, replacing the one before, and parks it outside the window.
    void onSaveFace();
    // Puts the kept picture into the girl's basket slot, filling it.
    void addSaveFace();

    // The first slot of a kind in this view, or nullptr.
    Node* getSlot(LookKind kind, std::size_t index = 0) const;

private:
    // Redraws the kind's slots from NuboData; false when nothing is chosen (or no slot), in
    // which case no sparkle is played.
    bool redraw(LookKind kind);
    // Without an icon: redraw now, sparkling on request. With one: start the flight.
    void apply(LookKind kind, bool effect, NuboListIconView* icon, Vec2 start);
    void onFlightLanded(const std::string& kindName);
    Node* getRoot(const LookRule& rule) const;
};

}  // namespace nubo
