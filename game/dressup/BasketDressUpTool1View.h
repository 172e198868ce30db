#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/toolkit/MoveToolView.h"

namespace nubo {

class BasketDressUpView;

// The petal shelf of basket decoration: two pages of petal kinds ("huaban", tagged with the
// petal number). A petal dragged over the basket goes in at once, replacing the one before;
// letting go anywhere only sends the copy back.
class BasketDressUpTool1View : public MoveToolView {
public:
    static constexpr const char* kLayoutFile = "2_dress_ui1.csb";
    static constexpr const char* kPetalName = "huaban";
    static constexpr int kPageCount = 2;
    static constexpr int kPetalsPerPage = 4;

    static BasketDressUpTool1View* create() { return nubo::create<BasketDressUpTool1View>(); }
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();

    void onRun() override;
    bool onToolDropBegan(Touch* touch) override;
    void onToolDropMoved(Touch* touch) override;
    void onToolDropEnded(Touch* touch) override;

private:
    // Every petal of every page carries its lock badge where the lock table names it.
    void addPetalLocks();
    BasketDressUpView* getScene() const;
    bool isDraggingPetal() const;
};

}  // namespace nubo
