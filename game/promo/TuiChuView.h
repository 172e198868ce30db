#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/frame/SUIView.h"
#include "game/promo/PromoCell.h"
#include "game/promo/PromoIconWait.h"
#include "game/promo/PromoPicker.h"

namespace nubo {

// The dialog of the back key: leave the game, open the app wall, or close; it shows up to three
// of the maker's apps drawn at random from the tuichu list, each opened through the host when
// tapped. It swallows every touch while it is open.
class TuiChuView : public SUIView {
public:
    static constexpr const char* kViewName = PromoCell::kExitDialogName;
    static constexpr const char* kRemovedName = "removed_tuichu_view";
    static constexpr const char* kLayoutFile = "apps/tuichu_shu.csb";
    static constexpr const char* kCellsName = "gengduo";
    static constexpr const char* kCellRingName = "wan";
    static constexpr const char* kCloseName = "close";
    static constexpr const char* kExitName = "tuichu";
    static constexpr const char* kMoreAppsName = "more_apps";
    static constexpr const char* kLoadingNodeName = "loading_node";
    static constexpr const char* kLogListReady =
        "http tuichu_app name : !!!NuboData::getInstance()->getISAPPQUEST";
    static constexpr const char* kLogListWaiting =
        "http tuichu_app name : NuboData::getInstance()->getISAPPQUEST";
    static constexpr const char* kLogListArrived =
        "http tuichu_app name AppManager::getInstance()->getIsTuiChu()";

    static constexpr int kTouchPriority = -10;
    static constexpr int kListWaitTag = 1201;
    static constexpr float kIconRetryDelay = 0.1f;
    static constexpr int kShownApps = 3;
    // Names longer than this break into lines under their cell.
    static constexpr float kNameWidth = 170;

    static TuiChuView* create() { return nubo::create<TuiChuView>(); }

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
    // Shows the tuichu record at index in the cell once its icon is there, reading the record
    // afresh on every try.
    void addIcon(Node* cell, int index);

    int getFilled() const { return picker_.filled(); }
    const PromoIndexPool& getPool() const { return picker_.pool(); }

private:
    void addSpinners();
    void startFilling();
    void showApp(Node* cell, const APP_TYPE& record);
    void close();

    static constexpr PromoIconWait::List kList = PromoIconWait::List::TuiChu;

    bool touchEnabled_ = true;
    PromoPicker picker_{kList};
};

}  // namespace nubo
