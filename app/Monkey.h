#pragma once

#include "app/Script.h"
#include "engine/math/Size.h"

namespace nubo {

// Makes the random play of `--monkey`: taps, drags and back presses anywhere in the window,
// with short random pauses, drawn from the seeded Random source so that a seed replays the
// same run. Each event is one command of the script, its "line" the event's number.
class Monkey {
public:
    static constexpr const char* kSource = "monkey";
    // Out of ten events: this many taps and drags; the rest are back presses.
    static constexpr int kTapsInTen = 6;
    static constexpr int kDragsInTen = 3;
    static constexpr float kMaxPauseSeconds = 0.1f;
    static constexpr float kMinDragSeconds = 0.1f;
    static constexpr float kMaxDragSeconds = 0.5f;

    static Script generate(int events, Size window);
};

}  // namespace nubo
