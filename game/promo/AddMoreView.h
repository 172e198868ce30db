#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/frame/NuboBaseView.h"
#include "game/promo/APP_TYPE.h"
#include "game/promo/PromoPicker.h"

namespace nubo {

// The strip of three app icons that pops out from behind the home screen's more-games button:
// one new app and two hot apps, which then wobble in turn. A tap within a cell's circle or on
// its install button opens the app.
class AddMoreView : public NuboBaseView {
public:
    static constexpr const char* kLayoutFile = "apps/add_more_anim_node.csb";
    static constexpr const char* kCellsName = "root";
    static constexpr const char* kNamesName = "name_root";
    static constexpr const char* kInstallName = "anzhuang_root";

    static constexpr int kListWaitTag = 1203;
    static constexpr float kIconRetryDelay = 0.1f;
    static constexpr int kStripCells = 3;
    static constexpr float kTapDiameter = 150;
    static constexpr float kWobbleAngle = 10;
    static constexpr float kWobbleOut = 0.15f;
    static constexpr float kWobbleAcross = 0.2f;
    static constexpr float kWobbleBack = 0.15f;

    static AddMoreView* create() { return nubo::create<AddMoreView>(); }

    // What the view loads from the content pack.
    static ContentNeeds contentNeeds();

    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    void getHttp();
    int getSuiJiShu() { return picker_.draw(); }
    void addIcon();
    // Shows the record at index of the xin list (fromXin) or the huobao list in the cell; the
    // record is read afresh while the cell waits for its icon.
    void addIcon(Node* cell, int index, bool fromXin);
    void play_anim();
    // Visible, opaque, on screen, and the point within diameter / 2 of the node's position.
    static bool getIsClickNodeCircle(Node* node, const Vec2& point, float diameter);

    int getFilled() const { return picker_.filled(); }

private:
    void startFilling();
    void startWobble();
    void showApp(Node* cell, const APP_TYPE& record);
    Node* nameLabelFor(Node* cell) const;

    bool touchEnabled_ = true;
    // The new app of the first cell is drawn apart; the hot apps of the others come from here.
    PromoPicker picker_{PromoIconWait::List::HuoBao};
};

}  // namespace nubo
