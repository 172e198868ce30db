/*
 * Turns an authored layout file into a node tree scaled and placed for the window. The loading
 * functions funnel into fit, which takes its ratios from the screen manager and its position from
 * the window size. Both are read at the time of the call, so a node keeps the fit it was given
 * until someone fits it again. The view helpers build on the loaders and also hand the nodes to a
 * view as its background and UI nodes.
 */
#include "game/frame/NuboReaderManager.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/scene/Director.h"
#include "game/frame/NuboBaseView.h"
#include "game/frame/NuboScreenManager.h"

namespace nubo {
namespace {

struct Scales {
    float x = 1;
    float y = 1;
};

// For a 680 x 1024 design in a 1360 x 1536 window the ratios are 2 across and 1.5 down: SCALE_BIG
// gives 2 on both axes, SCALE_SMALL 1.5 on both, SCALE_FULL 2 and 1.5 (so the picture is
// stretched), SCALE_FULL_X 2 on both and SCALE_FULL_Y 1.5 on both.
Scales scalesFor(SCALETYPE scale, float w, float h) {
    const NuboScreenManager& screen = NuboScreenManager::getInstance();
    switch (scale) {
        case SCALE_BIG: {
            float s = screen.getScreenBigScale(w, h);
            return {s, s};
        }
        case SCALE_SMALL: {
            float s = screen.getScreenSmallScale(w, h);
            return {s, s};
        }
        case SCALE_FULL:
            return {screen.getScreenFullScaleX(w), screen.getScreenFullScaleY(h)};
        case SCALE_FULL_X: {
            float s = screen.getScreenFullScaleX(w);
            return {s, s};
        }
        case SCALE_FULL_Y: {
            float s = screen.getScreenFullScaleY(h);
            return {s, s};
        }
        default:
            return {};
    }
}

// The area is the size after scaling and may exceed the window, which makes the centred offset
// negative. A 680 x 1024 design at scale 2 covers 1360 x 2048; centred in a 1360 x 1536 window it
// lands at y = -256, losing 256 at the bottom and at the top.
Vec2 positionFor(ALIGNTYPE align, float areaWidth, float areaHeight) {
    Size window = Director::getInstance().getWinSize();
    const float left = 0, centreX = (window.width - areaWidth) / 2,
                right = window.width - areaWidth;
    const float bottom = 0, centreY = (window.height - areaHeight) / 2,
                top = window.height - areaHeight;
    switch (align) {
        case ALIGN_CENTER:
            return {centreX, centreY};
        case ALIGN_LEFT_BOTTOM:
            return {left, bottom};
        case ALIGN_LEFT_TOP:
            return {left, top};
        case ALIGN_LEFT_CENTER:
            return {left, centreY};
        case ALIGN_CENTER_TOP:
            return {centreX, top};
        case ALIGN_RIGHT_BOTTOM:
            return {right, bottom};
        case ALIGN_RIGHT_TOP:
            return {right, top};
        case ALIGN_RIGHT_CENTER:
            return {right, centreY};
        case ALIGN_CENTER_BOTTOM:
            return {centreX, bottom};
        default:
            return {};
    }
}

}  // namespace

void NuboReaderManager::applyScale(Node* node, SCALETYPE scale, float w, float h) {
    Scales s = scalesFor(scale, w, h);
    node->setScale(s.x, s.y);
}

void NuboReaderManager::fit(Node* root, ALIGNTYPE align, SCALETYPE scale, float w, float h) {
    applyScale(root, scale, w, h);
    // The covered area is read back from the scale just set, so applyScale has to come first. It
    // uses the design size passed in, not the root's own content size.
    root->setPosition(positionFor(align, root->getScaleX() * w, root->getScaleY() * h));
}

Node* NuboReaderManager::getNodeFromStudio(const std::string& file, ALIGNTYPE align,
                                           SCALETYPE scale, float w, float h) {
    Node* root = LayoutReader::createNode(file);
    if (!root) {
        root = create<Node>();
        root->setContentSize({w, h});
    }
    fit(root, align, scale, w, h);
    return root;
}

Node* NuboReaderManager::getNodeFromStudio680_1024(const std::string& file, ALIGNTYPE align,
                                                   SCALETYPE scale) {
    return getNodeFromStudio(file, align, scale, NuboScreenManager::kDesignWidth,
                             NuboScreenManager::kDesignHeight);
}

Node* NuboReaderManager::addBackground(NuboBaseView& view, const std::string& file) {
    Node* background = getNodeFromStudio680_1024(file, ALIGN_CENTER, SCALE_BIG);
    view.addChild(background);
    view.setUIBgNode(background);
    return background;
}

void NuboReaderManager::addSceneLayouts(NuboBaseView& view, const std::string& backgroundFile,
                                        const std::string& uiFile) {
    addBackground(view, backgroundFile);
    Node* ui = getNodeFromStudio680_1024(uiFile, ALIGN_CENTER, SCALE_SMALL);
    view.addChild(ui);
    view.setUINode(ui);
}

Node* NuboReaderManager::getActionNodeFromStudio(const std::string& file, ALIGNTYPE align,
                                                 SCALETYPE scale, bool loop) {
    Node* root = getNodeFromStudio680_1024(file, align, scale);
    LayoutTimeline* timeline = LayoutReader::createTimeline(file);
    if (!timeline) {
        // A layout without a timeline stays as a still node. Its removal is not scheduled even
        // when loop is false, so the caller has to take it away.
        return root;
    }
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, loop);
    if (!loop) {
        // The removal runs on a delay of its own and does not listen to the timeline: 90 frames at
        // 60 per second remove the node after 1.5 seconds. Callers must not keep a plain pointer
        // to a node played once beyond that time.
        float seconds = static_cast<float>(timeline->getFrameCount()) / kTimelineFramesPerSecond;
        root->runAction(Sequence::create(DelayTime::create(seconds), RemoveSelf::create()));
    }
    return root;
}

}  // namespace nubo
