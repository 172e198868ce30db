#pragma once

#include "engine/base/WeakPtr.h"
#include "engine/content/ContentNeeds.h"
#include "game/dressup/BASKET_DRESS_UP_LIST.h"
#include "game/dressup/SaveFaceView.h"

namespace nubo {

class BasketDressUpListView;
class BasketDressUpToolView;
class BasketDressUpTool1View;

// Basket decoration, the second half of the weaving step. First the girl's basket gets a base,
// a rim, a pendant and flowers from the lists the four-tool shelf opens; the confirm button
// then slides that shelf away for a paged shelf of petals, which are dragged into the basket.
// Leaving the scene behind the loading cover takes the basket's picture.
class BasketDressUpView : public SaveFaceView {
public:
    static constexpr const char* kBackgroundFile = "2_bj.csb";
    static constexpr const char* kLayoutFile = "2_dress.csb";
    static constexpr const char* kRenName = "ren";
    static constexpr const char* kYanPiName = "yanpi";
    static constexpr const char* kSureName = "sure";
    static constexpr float kBlinkWait = 2;
    static constexpr float kBlinkDuration = 0.1f;
    static constexpr float kShelfSlideDuration = 0.1f;
    static constexpr float kShelfAway = -680;
    // The petal shelf waits one design width to the right.
    static constexpr float kPetalShelfWaiting = 680;
    // Reaching the petals opens the step after it on the map and earns the second trophy.
    static constexpr int kMapStepOpened = 3;
    static constexpr int kTrophyEarned = 2;

    static BasketDressUpView* create() { return nubo::create<BasketDressUpView>(); }
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();

    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    void onEye();
    void onAddList(BASKET_DRESS_UP_LIST list);
    // The confirm button was tapped: on to the petals.
    void addTool1();

    BasketDressUpListView* getListView() const { return listView_.get(); }
    BasketDressUpToolView* getToolView() const { return toolView_.get(); }
    BasketDressUpTool1View* getTool1View() const { return tool1View_.get(); }
    // The basket that petals are dragged into, or nullptr.
    Node* getBasket() const;

private:
    WeakPtr<BasketDressUpListView> listView_;
    WeakPtr<BasketDressUpToolView> toolView_;
    WeakPtr<BasketDressUpTool1View> tool1View_;
};

}  // namespace nubo
