#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/RefPtr.h"
#include "game/dressup/SaveFaceView.h"
#include "support/GameStage.h"

namespace nubo::test {

// The game's stage on the built sample pack with a compositor view in the main layer whose UI
// node holds a girl (with her basket slot) and a basket and whose background holds the venue,
// every slot an empty node with a size, as the scene layouts author them.
class LookStage : public GameStage {
public:
    static constexpr float kSlotSide = 120;
    static constexpr Size kGirlBasketSize = {150, 140};

    LookStage();

    SaveFaceView* view() const { return view_.get(); }
    // Takes the view off the stage and lets go of it, so that it is freed.
    void dropView();
    Node* slot(LookKind kind, std::size_t index = 0) const { return view_->getSlot(kind, index); }
    // What the slot shows, one line per child in drawing order: "sprite FILE", "skeleton
    // ANIMATION" or "particle NAME".
    static std::vector<std::string> drawn(Node* slot);
    int plays(std::string_view file) const { return plays(*this, file); }
    // How often a stage has played this sound effect.
    static int plays(const GameStage& stage, std::string_view file);
    // The nodes of the effect layer that are sprites of this picture.
    static std::vector<Node*> flyingCopies(std::string_view file);

private:
    RefPtr<SaveFaceView> view_;
};

}  // namespace nubo::test
