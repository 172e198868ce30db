#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "game/frame/CURRENTSCENE.h"
#include "game/frame/NuboMainLayer.h"
#include "support/GameStage.h"

namespace nubo::test {

// The game's stage on the built sample pack in one of the dress-up scenes, entered through the
// real scene switch with the dress-up views registered. Taps and drags go through the real
// touch dispatch.
class DressSceneStage : public GameStage {
public:
    // With `bannerHeight` above 0 a banner is up when the scene is entered, lifting the views.
    // CS_NONE enters nothing, for a test that sets the run's choices first.
    explicit DressSceneStage(CURRENTSCENE scene, int bannerHeight = 0);

    // Goes to another scene the way the map does, without the loading cover.
    void enter(CURRENTSCENE scene);
    template <class View>
    View* view() const {
        return dynamic_cast<View*>(NuboMainLayer::getInstance()->getUINode());
    }
    static Vec2 worldOf(const Node* node);
    void tapNode(const Node* node) { tap(worldOf(node)); }
    // A tool of the scene's shelf by name, tapped, and the list given time to slide in.
    void openList(Node* shelf, const std::string& tool);
    // The filled list's icons by number (0 is the clear icon).
    static Node* icon(Node* list, int num);
    // Taps the icon and lets its copy land.
    void chooseIcon(Node* list, int num);
    // What the slot shows, one line per drawn child.
    static std::vector<std::string> drawn(Node* slot);
};

}  // namespace nubo::test
