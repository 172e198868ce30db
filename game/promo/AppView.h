#pragma once

#include <array>

#include "engine/base/WeakPtr.h"
#include "engine/content/ContentNeeds.h"
#include "engine/math/Vec2.h"
#include "engine/widgets/ScrollView.h"
#include "game/frame/SUIView.h"
#include "game/promo/PromoCell.h"
#include "game/promo/PromoIconWait.h"

namespace nubo {

// The full-screen wall of the maker's other apps: a section of new apps (the xin list) and,
// below it, rows of four hot apps (the huobao list), scrolled vertically. A short tap on a cell
// opens that app through the host; the close bar slides the wall away. The first wall of a run
// fills cell by cell with fades; later walls appear filled at once.
class AppView : public SUIView {
public:
    static constexpr const char* kViewName = PromoCell::kWallName;
    static constexpr const char* kRemovedName = "removed_app_view";
    static constexpr const char* kBgFile = "apps/apps_bj_shu.csb";
    static constexpr const char* kLayoutFile = "apps/apps_shu.csb";
    static constexpr const char* kRowFile = "apps/apps_1ceng_shu.csb";
    static constexpr const char* kCloseBarFile = "apps/apps_shu_close.csb";
    static constexpr const char* kBadgeFile = "apps/more_new.png";
    static constexpr const char* kScrollName = "scroll_view";
    static constexpr const char* kContentName = "gundong";
    static constexpr const char* kXinName = "xin";
    static constexpr const char* kMoreName = "gengduo";
    static constexpr const char* kEndName = "end";
    static constexpr const char* kCloseName = "close";

    // Over another wall or the exit dialog (-10) the wall must see touches first.
    static constexpr int kTouchPriority = -9;
    static constexpr int kTouchPriorityOnTop = -11;
    static constexpr int kListWaitTag = 1200;
    static constexpr float kFirstWallDelay = 0.5f;
    static constexpr float kFadeDuration = 0.5f;
    static constexpr float kFirstWallCellDelay = 0.01f;
    static constexpr float kIconRetryDelay = 0.01f;
    static constexpr float kMoreSectionDelay = 0.33f;
    static constexpr float kRowDelay = 0.08f;
    static constexpr float kRowPitch = 280;
    static constexpr int kCellsPerRow = 4;
    // A touch that ends within this distance of its start on both axes is a tap.
    static constexpr float kTapSlop = 20;
    static constexpr float kEndMargin = 20;
    static constexpr float kBadgeAt = 0.95f;
    static constexpr float kSquashDuration = 0.1f;
    static constexpr float kCloseWait = 0.3f;

    // The xin cells that carry a "new" badge, one row per badge variant of the app-list service.
    static constexpr std::array<std::array<int, 4>, 6> kBadgePatterns = {{
        {1, 4, 6, 11},
        {2, 5, 8, 12},
        {3, 6, 8, 11},
        {1, 3, 5, 10},
        {2, 4, 10, 12},
        {3, 5, 7, 10},
    }};

    static AppView* create() { return nubo::create<AppView>(); }
    // A fresh wall on top of the running scene, as every opener adds it.
    static void open();

    // What the view loads from the content pack.
    static ContentNeeds contentNeeds();

    void onEnter() override;
    void onExit() override;
    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    void getHttp();
    void addXin();
    void addGengDuo();
    void addGengDuoCeng(int row);
    void addGengDuoIcon();
    // Fills a cell with the record at index of the section's list; the record is read afresh on
    // every try, so an icon that arrives while the cell waits is seen.
    void addIcon(Node* cell, int index, bool firstTry);

    int getRows() const { return rows_; }
    bool isScrollable() const { return scrollable_; }
    ScrollView* getScrollView() const { return scrollView_.get(); }

private:
    void buildScrollView(float topInset);
    void placeSpinnerOver(Node* cell);
    void showWaiting(Node* cell);
    void showIcon(Node* cell, const APP_TYPE& record, int index, bool fade);
    void layOutSections();
    bool isBadged(int index) const;
    void addBadge(Node* cell);
    void continueFilling();
    void openTappedApp(Vec2 point);
    void close();
    Node* moreSection() const;

    bool layoutPending_ = true;
    int xinFilled_ = 0;
    int moreRow_ = 0;
    int moreCell_ = 0;
    int rows_ = 0;
    bool xinDone_ = false;
    bool touchEnabled_ = true;
    Vec2 touchStart_;
    Vec2 touchNow_;
    bool scrollable_ = false;
    bool firstWall_ = true;
    WeakPtr<Node> closeBar_;
    WeakPtr<ScrollView> scrollView_;
    WeakPtr<Node> spinner_;
};

}  // namespace nubo
