#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/math/Size.h"

namespace nubo {

// The command line of the nubo program. Paths are kept as given; empty ones mean the default
// (the built sample content, the per-user data folder, the embedded sample server).
struct RunnerOptions {
    // What parse() decided: run with the options, print the usage and stop, or refuse.
    enum class Outcome { Run, Help, Error };
    // Exit status for a command line that cannot be run.
    static constexpr int kBadOptionsStatus = 2;
    // Window sides beyond this are refused rather than allocated.
    static constexpr int kMaxWindowSide = 8192;

    std::string contentDir = NUBO_DEFAULT_CONTENT_DIR;
    std::string dataDir;
    std::vector<std::pair<std::string, std::string>> settings;
    Size window{720, 1280};
    float safeTop = 0;
    std::string server;
    unsigned int seed = 1;
    bool headless = false;
    std::string script;
    std::string shots;
    int monkey = 0;
    // Where the monkey plays: anywhere, staying in its scene, or walking every scene in turn
    // (`--monkey` events each).
    enum class MonkeyMode { Free, Stay, Walk };
    static constexpr const char* kMonkeyFreeName = "free";
    static constexpr const char* kMonkeyStayName = "stay";
    static constexpr const char* kMonkeyWalkName = "walk";
    MonkeyMode monkeyMode = MonkeyMode::Free;
    bool strict = false;
    // Frame statistics printed at the end of the run.
    bool stats = false;
    // A demo shown instead of the game: the engine's demo scene, the game's interaction
    // toolkit on the game's own frame, the shared skeleton sets animating, or the advertisement
    // locks of a dress list with the simulated host.
    enum class Demo { None, Engine, Toolkit, Skeletons, Locks };
    static constexpr const char* kEngineDemoName = "engine";
    static constexpr const char* kToolkitDemoName = "toolkit";
    static constexpr const char* kSkeletonsDemoName = "skeletons";
    static constexpr const char* kLocksDemoName = "locks";
    Demo demo = Demo::None;
    // Check the content folder against what the views load instead of running.
    bool checkContent = false;
    // A scene entered straight after launch, by its script name ("CS_MASK"); empty: the game's
    // own start.
    std::string startScene;

    struct Parsed;
    // `args` excludes the program name. Without a display the run is headless whatever the
    // line says, since no window could open.
    static Parsed parse(const std::vector<std::string>& args, bool hasDisplay);
    static std::string usage();
};

struct RunnerOptions::Parsed {
    Outcome outcome = Outcome::Run;
    RunnerOptions options;
    // Why the line was refused, naming the option.
    std::string error;
};

}  // namespace nubo
