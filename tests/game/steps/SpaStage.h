#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/math/Vec2.h"
#include "game/steps/MaskToolView.h"
#include "game/steps/MaskView.h"
#include "support/GameStage.h"

namespace nubo::test {

// The game's stage in the spa step, entered through the scene switch on the built sample pack,
// with the shelf's opening slide over. Drags go through the real touch dispatch.
class SpaStage : public GameStage {
public:
    SpaStage();

    MaskView* scene() const;
    MaskToolView* shelf() const;
    Node* sceneNode(std::initializer_list<std::string_view> path) const;
    Node* tool(int page, std::string_view name) const;
    static Vec2 worldOf(Node* node);
    float smallScale() const;

    // Presses on the tool and pulls it up off the shelf, so that its drag begins.
    void pickUp(Node* tool);
    // Picks the tool up, moves it to `to` and lets it go there.
    void dragTool(Node* tool, Vec2 to);
    // Swipes the shelf until the page shows.
    void turnToPage(int page);
    // Lets the dragged copy fly back, so that the next touch reaches the scene.
    void settle();
    int plays(std::string_view file) const;
};

}  // namespace nubo::test
