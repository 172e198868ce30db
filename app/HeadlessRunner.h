#pragma once

namespace nubo {

class RunSession;

// Drives a run without a window: fixed 1/60 s frames as fast as they compute, so that every
// run with the same options and seed is the same run.
class HeadlessRunner {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    // Runs a started session to its end and returns its exit status.
    static int run(RunSession& session);
};

}  // namespace nubo
