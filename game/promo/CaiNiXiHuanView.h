#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/frame/NuboBaseView.h"
#include "game/promo/PromoCell.h"
#include "game/promo/PromoIconWait.h"
#include "game/promo/PromoPicker.h"

namespace nubo {

// The "you may also like" pop-up of the wedding show: it pauses the scene view below and shows
// hot apps drawn at random, with a button to the app wall and a close button that resumes the
// scene once it has slid away.
class CaiNiXiHuanView : public NuboBaseView {
public:
    static constexpr const char* kViewName = PromoCell::kRecommendName;
    static constexpr const char* kLayoutFile = "apps/app_zhanshi_shu.csb";
    static constexpr const char* kPanelName = "bg";
    static constexpr const char* kCellsName = "kuang_root";
    static constexpr const char* kMoreName = "btn_more";
    static constexpr const char* kCloseName = "btn_close";
    static constexpr const char* kLogCell = "CaiNiXiHuanView cell %s";
    static constexpr const char* kLogCellChild = "CaiNiXiHuanView cell child %s";

    static constexpr int kListWaitTag = 1202;
    static constexpr float kIconRetryDelay = 0.01f;

    static CaiNiXiHuanView* create() { return nubo::create<CaiNiXiHuanView>(); }

    // What the view loads from the content pack.
    static ContentNeeds contentNeeds();

    void onEnter() override;
    void onExit() override;
    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    void getHttp();
    int getSuiJiShu() { return picker_.draw(); }
    void addIcon();
    // Shows the huobao record at index in the cell; the record is read afresh while the cell
    // waits for its icon.
    void addIcon(Node* cell, int index);

    // Pause and resume a node and everything below it.
    static void game_pause(Node* node);
    static void game_resume(Node* node);

    int getFilled() const { return picker_.filled(); }

private:
    void startFilling();
    void showWaiting(Node* cell);
    void showIcon(Node* cell, const APP_TYPE& record);
    void placeSpinnerOver(Node* cell);
    void close();

    static constexpr PromoIconWait::List kList = PromoIconWait::List::HuoBao;

    bool touchEnabled_ = true;
    PromoPicker picker_{kList};
    WeakPtr<Node> spinner_;
};

}  // namespace nubo
