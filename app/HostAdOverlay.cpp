/*
 * Covers the window with a dark rectangle and a centred, wrapped line of text, and takes touches
 * while it is on stage. init() fixes the size and the label once, from the window size at that
 * time; onEnter() and onExit() add and remove the touch listener.
 */
#include "app/HostAdOverlay.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace nubo {
namespace {

constexpr Color4B kBackdrop{16, 16, 24, 235};

}  // namespace

bool HostAdOverlay::init(const std::string& text) {
    if (!Node::init()) {
        return false;
    }
    Size window = Director::getInstance().getWinSize();
    setContentSize(window);
    label_ = Label::createWithSystemFont(text, Label::kDefaultFamily, kFontSize);
    if (!label_) {
        return false;
    }
    label_->setAlignment(Label::Alignment::Center);
    label_->setMaxLineWidth(window.width * 0.8f);
    label_->setPosition(window.width / 2, window.height / 2);
    addChild(label_.get());
    return true;
}

void HostAdOverlay::onEnter() {
    Node::onEnter();
    listener_ = EventListenerTouchOneByOne::create();
    // A fixed-priority listener is not tied to a node, so onExit() has to remove it, or touches
    // would still be swallowed after the overlay has gone.
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener_.get(),
                                                                                   kTouchPriority);
}

void HostAdOverlay::onExit() {
    if (listener_) {
        Director::getInstance().getEventDispatcher().removeEventListener(listener_.get());
        listener_ = nullptr;
    }
    Node::onExit();
}

void HostAdOverlay::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    const Size& size = getContentSize();
    Color4B color = kBackdrop;
    // Scales the backdrop with the node's opacity, taken as 0 to 1: at 0.5 an alpha of 235 becomes
    // 117.
    color.a = static_cast<std::uint8_t>(color.a * opacity);
    renderer.fillPolygon({{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}},
                         color, transform);
}

}  // namespace nubo
