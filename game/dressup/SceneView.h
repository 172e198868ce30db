#pragma once

#include "engine/base/WeakPtr.h"
#include "engine/content/ContentNeeds.h"
#include "game/dressup/SCENE_LIST.h"
#include "game/dressup/SaveFaceView.h"

namespace nubo {

class SceneListView;

// The venue decoration step: the venue with its curtain over every item; a shelf of six
// categories fills the list, and a chosen item flies into the venue. Reaching the step opens
// the show on the map and its trophy.
class SceneView : public SaveFaceView {
public:
    static constexpr const char* kBackgroundFile = "4_bj.csb";
    static constexpr int kOpensStep = 5;
    static constexpr int kOpensTrophy = 4;

    static SceneView* create() { return nubo::create<SceneView>(); }
    static ContentNeeds contentNeeds();

    void onRun() override;
    void onAddList(SCENE_LIST list);

    SceneListView* getListView() const { return listView_.get(); }

private:
    WeakPtr<SceneListView> listView_;
};

}  // namespace nubo
