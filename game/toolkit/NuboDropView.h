#pragma once

#include <string>
#include <vector>
#include "engine/content/ContentNeeds.h"

#include "engine/base/WeakPtr.h"
#include "engine/input/Touch.h"
#include "engine/render/MotionStreak.h"
#include "engine/scene/Sprite.h"
#include "game/frame/NuboBaseView.h"
#include "game/toolkit/DROP_NODE_VISIBLE.h"

namespace nubo {

// The visible half of picking an item up with a finger: a sprite copy of the source node in the
// effect layer that follows the finger, may trail a motion streak, and at the end flies back to
// the source and disappears. Subclasses decide when a drag starts and what a drop does.
//
// While the copy is in the effect layer under the name "drop_view", that layer claims every new
// touch, so a second drag cannot start before the copy has flown back.
class NuboDropView : public NuboBaseView {
public:
    static constexpr const char* kLogNoDropNode =
        "NuboDropView: a drag was started without a drop node";
    static constexpr const char* kLogNoPicture =
        "NuboDropView: the drop node is not a sprite and no picture was named for its copy";
    static constexpr const char* kLogNoCopy =
        "NuboDropView: there is no dragged copy to move or fly back";
    static constexpr const char* kPickUpSound = "anniuA.mp3";
    // A node's shadows are the siblings with this name that carry the node's tag.
    static constexpr const char* kShadowName = "yingzi";
    static constexpr const char* kStreakFile = "common/streak.png";
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();
    static constexpr int kDropViewZOrder = 100;
    static constexpr float kFlyBackDuration = 0.3f;
    static constexpr float kStreakFade = 1;
    static constexpr float kStreakMinSegment = 1;
    // Multiplied by the small screen scale.
    static constexpr float kStreakStroke = 10;

    virtual void onDropEndCallBack(Touch* touch);
    virtual Node* getDropNode() const { return dropNode_.get(); }
    virtual void setDropNode(Node* node) { dropNode_ = node; }
    virtual Sprite* getDropingView() const { return dropingView_.get(); }
    virtual void setDropingView(Sprite* view) { dropingView_ = view; }

    // Starts showing a drag of the stored drop node: the copy is the picture `fileName`, or the
    // drop node's own texture when the name is empty (the drop node must then be a sprite).
    // With `dropNodeVisible` false the source and its shadows are hidden while it is dragged.
    void onDropBegin(Touch* touch, const std::string& fileName, bool dropNodeVisible,
                     bool withStreak);
    // Puts the copy, and the streak if there is one, under the finger.
    void onDropMove(Touch* touch);
    // Ends the drag: the subclass's end hook runs, and the streak vanishes at once.
    void onDropEnd(Touch* touch);
    // Flies the copy back to the drop node, removes it there and settles the drop node.
    void onRemoveDropView(DROP_NODE_VISIBLE visible);

    MotionStreak* getStreak() const { return streak_.get(); }

    // Every sibling of the node named "yingzi" whose tag equals the node's tag.
    static std::vector<Node*> getShadows(Node* node);
    static void setShadowsVisible(Node* node, bool visible);

private:
    // The end of the fly-back: whatever `DropNode` names by now is settled.
    void onFlyBackDone(DROP_NODE_VISIBLE visible);
    void removeStreak();

    WeakPtr<MotionStreak> streak_;
    WeakPtr<Node> dropNode_;
    WeakPtr<Sprite> dropingView_;
};

}  // namespace nubo
