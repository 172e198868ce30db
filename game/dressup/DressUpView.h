#pragma once

#include "engine/base/WeakPtr.h"
#include "engine/content/ContentNeeds.h"
#include "game/dressup/DRESS_UP_LIST.h"
#include "game/dressup/SaveFaceView.h"

namespace nubo {

class DressUpListView;
class DressUpToolView;

// The girl dress-up step: a shelf of five categories fills the list at the side; a tapped or
// dropped item flies onto the girl, who blinks while the player works. Reaching the step opens
// the next step of the map and its trophy.
class DressUpView : public SaveFaceView {
public:
    static constexpr const char* kBackgroundFile = "3_bj.csb";
    static constexpr const char* kLayoutFile = "3.csb";
    static constexpr float kEyesOpenFor = 2.0f;
    static constexpr int kOpensStep = 4;
    static constexpr int kOpensTrophy = 3;

    static DressUpView* create() { return nubo::create<DressUpView>(); }
    static ContentNeeds contentNeeds();

    void onRun() override;
    void onEye();
    void onAddList(DRESS_UP_LIST list);

    DressUpListView* getListView() const { return listView_.get(); }
    DressUpToolView* getToolView() const { return toolView_.get(); }

private:
    WeakPtr<DressUpListView> listView_;
    WeakPtr<DressUpToolView> toolView_;
};

}  // namespace nubo
