#pragma once

#include <string>

#include "engine/base/WeakPtr.h"
#include "engine/dragonbones/ArmatureNode.h"
#include "engine/dragonbones/DragonBonesFactory.h"
#include "game/frame/NuboBaseView.h"

namespace nubo {

// A view that shows one skeletal animation. It owns the factory its data is loaded into, so the
// data lives exactly as long as the view.
class DragonBonesView : public NuboBaseView {
public:
    static DragonBonesView* create() { return nubo::create<DragonBonesView>(); }

    // Loads the pair of files and, when the skeleton loads, adds its first armature at (0, 0)
    // playing its first animation playTimes times (-1 the count in the data, 0 for ever). Files
    // that do not load leave the view empty; an armature without animations shows its setup
    // pose.
    void addDragonBonesAnimate(const std::string& skeFile, const std::string& texFile,
                               int playTimes);

    // The armature added by addDragonBonesAnimate, or nullptr.
    ArmatureNode* getArmatureNode() const { return armatureNode_.get(); }

protected:
    ~DragonBonesView() override = default;

private:
    DragonBonesFactory factory_;
    WeakPtr<ArmatureNode> armatureNode_;
};

}  // namespace nubo
