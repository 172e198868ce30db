#pragma once

#include "engine/scene/Layer.h"

namespace nubo {

// The menu buttons over the scene view.
class NuboButtonLayer : public Layer {
public:
    static NuboButtonLayer* getInstance();

    // Adapts the buttons to the scene being built.
    void changeScene();
    // Shows or hides the next-step button.
    void onNextVisible(bool visible);
};

}  // namespace nubo
