#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/WeakPtr.h"
#include "engine/layout/LayoutTrack.h"
#include "engine/scene/Node.h"

namespace nubo {

// The authored animation of a layout, run as an action on the layout's root: frames 0 to
// frameCount at 60 a second. It does nothing until gotoFrameAndPlay; played once it is done
// when the last frame is reached, looped it wraps back to frame 0 and never ends.
class LayoutTimeline : public Action {
public:
    static constexpr int kFramesPerSecond = 60;

    static LayoutTimeline* create(int frameCount, std::vector<LayoutTrack> tracks) {
        return nubo::create<LayoutTimeline>(frameCount, std::move(tracks));
    }

    bool init(int frameCount, std::vector<LayoutTrack> tracks);

    // Shows the frame at once and plays on from it.
    void gotoFrameAndPlay(int startFrame, bool loop);
    int getCurrentFrame() const;
    int getFrameCount() const { return frameCount_; }
    float getDurationInSeconds() const {
        return static_cast<float>(frameCount_) / kFramesPerSecond;
    }
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }

    void startWithTarget(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return done_; }

private:
    void resolveTargets();
    void showFrame(double frame);

    int frameCount_ = 0;
    std::vector<LayoutTrack> tracks_;
    std::vector<WeakPtr<Node>> trackNodes_;
    bool playing_ = false;
    bool loop_ = false;
    bool done_ = false;
    // The frame shown, with its fraction: frames are played on the frame clock, not rounded.
    double frame_ = 0;
};

}  // namespace nubo
