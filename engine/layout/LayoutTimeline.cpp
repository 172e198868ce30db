/*
 * Plays keyframed tracks on a tree of nodes. Starting on a target looks up a node for each track
 * and keeps the results in a list parallel to the tracks. Each playing step turns elapsed seconds
 * into a fractional frame, then writes the tracks' values at that frame to those nodes.
 * gotoFrameAndPlay may come before or after the start: without a target the frame is only
 * remembered, and startWithTarget shows it.
 */
#include "engine/layout/LayoutTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Sprite.h"

namespace nubo {
namespace {

// Frames are compared with the same slack as action times, so that sums of 1/60 s steps land
// on whole frames.
constexpr double kFrameEpsilon = 1e-5;

template <class T>
auto keyAfter(const std::vector<LayoutKeyframe<T>>& keys, double frame) {
    // Finds the first key strictly after the frame, so a key on the frame itself counts as
    // reached: with keys at 0, 10 and 20, frame 10 gives the key at 20. The keys must be sorted.
    return std::upper_bound(keys.begin(), keys.end(), frame,
                            [](double f, const LayoutKeyframe<T>& key) { return f < key.frame; });
}

// Numbers change linearly between keys.
template <class T>
T interpolated(const std::vector<LayoutKeyframe<T>>& keys, double frame) {
    auto next = keyAfter(keys, frame);
    if (next == keys.begin()) {
        // The list must not be empty here; showFrame checks that before calling.
        return keys.front().value;
    }
    if (next == keys.end()) {
        return keys.back().value;
    }
    const LayoutKeyframe<T>& from = *(next - 1);
    // The divisor is above zero even if two keys share a frame, as next lies strictly after the
    // frame and from does not. Between keys at 10 and 20, frame 15 gives 0.5.
    auto t = static_cast<float>((frame - from.frame) / (next->frame - from.frame));
    return from.value + (next->value - from.value) * t;
}

// Switches hold their value until the next key.
template <class T>
const T& held(const std::vector<LayoutKeyframe<T>>& keys, double frame) {
    auto next = keyAfter(keys, frame);
    return next == keys.begin() ? keys.front().value : (next - 1)->value;
}

}  // namespace

bool LayoutTimeline::init(int frameCount, std::vector<LayoutTrack> tracks) {
    frameCount_ = std::max(0, frameCount);
    tracks_ = std::move(tracks);
    return true;
}

void LayoutTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Must precede showFrame, which reaches the nodes only through the list built here.
    resolveTargets();
    if (playing_) {
        showFrame(frame_);
    }
}

void LayoutTimeline::resolveTargets() {
    trackNodes_.clear();
    for (const LayoutTrack& track : tracks_) {
        Node* node = nullptr;
        if (track.target.empty()) {
            node = target_;
        } else if (std::vector<Node*> found = NodePath::findAll(target_, track.target);
                   !found.empty()) {
            node = found.front();
        } else {
            MissingLookups::report(MissingLookups::Kind::Node, track.target);
        }
        if (node && !track.image.empty() && !dynamic_cast<Sprite*>(node)) {
            Log::print("layout timeline: \"%s\" has image keys but is not a sprite",
                       track.target.c_str());
        }
        // A failed lookup is stored as null too, so that index i means the same track in both
        // lists.
        trackNodes_.emplace_back(node);
    }
}

void LayoutTimeline::gotoFrameAndPlay(int startFrame, bool loop) {
    playing_ = true;
    loop_ = loop;
    done_ = false;
    frame_ = std::clamp(startFrame, 0, frameCount_);
    // In a loop the end frame is the same moment as frame 0, so a 60-frame loop started at 60
    // begins at 0.
    if (loop_ && frameCount_ > 0 && frame_ >= frameCount_) {
        frame_ = 0;
    }
    if (target_) {
        showFrame(frame_);
    }
}

int LayoutTimeline::getCurrentFrame() const {
    return static_cast<int>(std::floor(frame_ + kFrameEpsilon));
}

double LayoutTimeline::step(double dt) {
    if (!playing_ || done_) {
        // The return value is the part of dt left unused: all of it once done, none while waiting
        // to be played.
        return done_ ? dt : 0.0;
    }
    double frame = frame_ + dt * kFramesPerSecond;
    double left = 0;
    if (loop_ && frameCount_ > 0) {
        // The slack makes a sum just short of the end wrap as well: of 60 frames, 59.999995 would
        // otherwise stay at the end. Taking it off again can leave a value slightly below zero,
        // which the next line lifts to 0.
        frame = std::fmod(frame + kFrameEpsilon, frameCount_) - kFrameEpsilon;
        frame = std::max(0.0, frame);
    } else if (frame + kFrameEpsilon >= frameCount_) {
        // From frame 58 of 60, a dt of 0.05 s reaches 61, so one frame, 1/60 s, is left over.
        left = std::max(0.0, (frame - frameCount_) / kFramesPerSecond);
        frame = frameCount_;
        done_ = true;
        playing_ = false;
    }
    showFrame(frame);
    return left;
}

void LayoutTimeline::showFrame(double frame) {
    // Keeps the unsnapped frame; rounding affects only the key lookup below.
    frame_ = frame;
    // A frame a hair below a whole one, from adding up float steps, counts as the whole one.
    double at = std::abs(frame - std::round(frame)) < kFrameEpsilon ? std::round(frame) : frame;
    for (std::size_t i = 0; i < tracks_.size() && i < trackNodes_.size(); ++i) {
        Node* node = trackNodes_[i].get();
        if (!node) {
            continue;
        }
        const LayoutTrack& track = tracks_[i];
        if (!track.position.empty()) {
            node->setPosition(interpolated(track.position, at));
        }
        if (!track.scale.empty()) {
            Vec2 scale = interpolated(track.scale, at);
            node->setScale(scale.x, scale.y);
        }
        if (!track.rotation.empty()) {
            node->setRotation(interpolated(track.rotation, at));
        }
        if (!track.opacity.empty()) {
            float opacity = std::clamp(interpolated(track.opacity, at), 0.0f, 255.0f);
            node->setOpacity(static_cast<std::uint8_t>(std::lround(opacity)));
        }
        if (!track.visible.empty()) {
            node->setVisible(held(track.visible, at));
        }
        if (!track.image.empty()) {
            auto* sprite = dynamic_cast<Sprite*>(node);
            const std::string& file = held(track.image, at);
            // The held name repeats from step to step, so the texture is set only when it changes.
            if (sprite && sprite->getFileName() != file) {
                sprite->setTexture(file);
            }
        }
    }
}

}  // namespace nubo
