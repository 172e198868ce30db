#pragma once

#include <string>

namespace nubo {

// The game as a host application runs it: started once with its folders and window, then one
// frame at a time with the host's time step, with touches, the back key and the trips to the
// background in between. Everything here runs with the game held on the frame-loop thread (see
// FrameThread); the JNI methods of the host's game class are thin wrappers.
class NativeGame {
public:
    // The window in points and the insets of a notch or system bars on each side.
    struct Start {
        std::string contentDir;
        std::string dataDir;
        int width = 0;
        int height = 0;
        int safeTop = 0;
        int safeBottom = 0;
        int safeLeft = 0;
        int safeRight = 0;
    };

    // The platform's touch actions as its views report them (pointer down and up are further
    // fingers), passed on unchanged by the host.
    enum TouchAction : int {
        kDown = 0,
        kUp = 1,
        kMove = 2,
        kCancel = 3,
        kPointerDown = 5,
        kPointerUp = 6,
    };

    static constexpr const char* kStartedLog = "jni: game started";
    static constexpr const char* kStoppedLog = "jni: game stopped";

    // False, with one log line, when the game already runs or the start values are unusable.
    static bool start(const Start& start);
    // Runs one frame of dt seconds; a time step that is negative or not a number is logged and
    // the frame is skipped.
    static void frame(float dt);
    // A touch at x, y in points from the window's top-left corner, y down, as the platform's
    // views report it.
    static void touch(int action, int id, float x, float y);
    static void back();
    static void background();
    static void foreground();
    // Ends the run: transfers cancelled, the scene ended, the settings closed. A later start
    // begins a new run.
    static void stop();
    static bool running();
};

}  // namespace nubo
