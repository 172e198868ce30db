#pragma once

namespace nubo {

class RunSession;

// Drives a run without a window: fixed 1/60 s frames as fast as they compute, so that every
// run with the same options and seed is the same run. Before each frame the HTTP transfers in
// flight are let finish, so that what the network brings arrives at the same game time on any
// machine; a transfer still unfinished after kTransferWaitSeconds of wall time arrives when it
// will, so a server that never answers cannot stall the run.
class HeadlessRunner {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    static constexpr double kTransferWaitSeconds = 3.0;

    // Runs a started session to its end and returns its exit status.
    static int run(RunSession& session);
};

}  // namespace nubo
