#pragma once

namespace nubo {

class RunSession;

// Drives a run in a desktop window: the scene drawn every frame and shown scaled to fit the
// display (aspect kept), the mouse as the one finger, Escape and Backspace as the back key,
// real time fed to the frame loop, and losing or regaining focus as the app going to the
// background or coming back. When no window can open, the run goes on headless.
class WindowRunner {
public:
    static constexpr const char* kTitle = "nubo";
    // Longer gaps (a debugger stop, a dragged window) count as this much, so that actions do
    // not jump.
    static constexpr float kMaxFrameSeconds = 0.1f;
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    // The window takes at most this share of the display's usable area.
    static constexpr float kDisplayShare = 0.95f;

    // Starts the session, runs it until it ends or the window is closed, returns its status.
    static int run(RunSession& session);
};

}  // namespace nubo
