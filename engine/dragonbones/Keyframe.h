#pragma once

#include <algorithm>
#include <vector>

#include "engine/dragonbones/TweenEasing.h"

namespace nubo {

// One key of a timeline: its value holds from `start` (in the animation's frames) for
// `duration` frames, tweening towards the following key when its easing says so.
template <class T>
struct Keyframe {
    float start = 0;
    float duration = 0;
    TweenEasing easing = TweenEasing::hold();
    T value{};
};

// The keys of one channel, in time order. Older exports end without a closing key and loop their
// last tween back to the first key; newer ones close with a key of their own and hold it.
template <class T>
struct Timeline {
    std::vector<Keyframe<T>> keys;
    bool lastTweensToFirst = false;

    // Where `frame` falls: between `from` and `to`, eased `progress` of the way (0 and `to`
    // equal to `from` when the key holds).
    struct Position {
        const Keyframe<T>* from;
        const Keyframe<T>* to;
        float progress;
    };

    bool empty() const { return keys.empty(); }

    // Not to be called on an empty timeline.
    Position locate(float frame) const {
        auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                      [](float f, const Keyframe<T>& k) { return f < k.start; });
        std::size_t index =
            after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin() - 1);
        const Keyframe<T>& key = keys[index];
        bool isLast = index + 1 == keys.size();
        if (!key.easing.tweens() || key.duration <= 0 || (isLast && !lastTweensToFirst)) {
            return {&key, &key, 0};
        }
        const Keyframe<T>& next = isLast ? keys.front() : keys[index + 1];
        return {&key, &next, key.easing.apply((frame - key.start) / key.duration)};
    }

    // The value at `frame`; `mix(from, to, p)` blends two values.
    template <class Mix>
    T sample(float frame, Mix mix) const {
        Position at = locate(frame);
        return at.from == at.to ? at.from->value : mix(at.from->value, at.to->value, at.progress);
    }
};

}  // namespace nubo
