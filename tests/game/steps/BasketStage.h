#pragma once

#include <vector>

#include "engine/math/Vec2.h"
#include "game/steps/BasketToolView.h"
#include "game/steps/BasketView.h"
#include "support/GameStage.h"

namespace nubo::test {

// The game's stage in the basket weaving step, entered through the scene switch on the built
// sample pack. Drags and traces go through the real touch dispatch.
class BasketStage : public GameStage {
public:
    // With `bannerHeight` above 0 a banner is up when the step is entered, lifting the views.
    explicit BasketStage(int bannerHeight = 0);

    BasketView* view() const;
    Node* scene(const char* name) const { return view()->getSceneNode(name); }
    // A child of part n's hint group (1 bottom ... 4 handle) by name and tag.
    Node* hint(int part, const char* name, int tag) const;
    Node* shelfTool(const char* name) const;
    static Vec2 worldOf(Node* node);
    float smallScale() const;

    // Pulls the tool up off the shelf (its drag starts) and takes it to `to` without letting go.
    void pickUp(Node* tool);
    // Drags the tool from the shelf onto `to`, lets go and lets the copy fly back.
    void dropTool(Node* tool, Node* to);
    void dropStrip() {
        dropTool(shelfTool(BasketToolView::kMuTouName), scene(BasketView::kMuTouName));
    }
    // One touch from target `tags[0]` of the current part through the others, in small moves.
    void trace(const std::vector<int>& tags);
    // Targets 1 to the last, and back to 1 for a closed part.
    static std::vector<int> fullPath(const BasketPart& part);
    static const BasketPart& part(int n) {
        return BasketView::kParts[static_cast<std::size_t>(n - 1)];
    }
    // Drops the strip and traces the current part's whole path; the stakes have popped.
    void weaveCurrentPart();
};

}  // namespace nubo::test
