#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

namespace nubo {

// What the simulated host shows while an advertisement plays: a dark rectangle over the whole
// window with a line of text in its middle. Like a real advertisement it takes every touch, so
// nothing of the game underneath can be tapped until it is gone.
class HostAdOverlay : public Node {
public:
    // Ahead of every listener of the game, the pop-ups' fixed priorities included.
    static constexpr int kTouchPriority = -1000;
    static constexpr float kFontSize = 40;

    using Node::init;
    bool init(const std::string& text);

    Label* getLabel() const { return label_.get(); }

    void onEnter() override;
    void onExit() override;
    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

private:
    RefPtr<Label> label_;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace nubo
