#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/RunnerOptions.h"
#include "app/ScriptCommand.h"
#include "game/frame/CURRENTSCENE.h"

namespace nubo {

// Where the monkey plays and what it played there. Free, it goes wherever its events take the
// game. Staying, it keeps to the scene it started in: events on the button bar's scene-leaving
// buttons (home, map, next) and back presses are skipped, and when the scene's own buttons
// lead elsewhere the scene is entered again. Walking, it enters every scene a player can be in
// (SceneEntry) in turn and stays in each for its share of the events. Either way it counts the
// events played and skipped per scene and keeps the slowest frame, for the report at the end.
class MonkeyCourse {
public:
    using Mode = RunnerOptions::MonkeyMode;
    static constexpr const char* kReportLog = "monkey:";

    // The scene label as the runner names scenes ("CS_HOME", "demo toolkit").
    using SceneLabel = std::function<std::string()>;

    // `eventsPerScene` is the --monkey count; `walk` the scenes to walk (Walk mode only; none
    // stays where the run is).
    MonkeyCourse(Mode mode, int eventsPerScene, std::vector<CURRENTSCENE> walk,
                 SceneLabel sceneLabel);

    // How many events the monkey's script holds.
    int totalEvents() const;
    // Called before each command of the monkey's script; false skips the command.
    bool admit(const ScriptCommand& command);
    // The wall time of a frame the monkey played in, and the event that was playing.
    void frameTook(double seconds, std::size_t event);
    // One line per scene with its events, then the slowest frame.
    void report() const;

private:
    struct Counts {
        int played = 0;
        int skipped = 0;
        int reentered = 0;
    };

    // Makes sure the game is in the scene that event `event` belongs to.
    void keepInScene(int event);
    bool leavesTheScene(const ScriptCommand& command) const;
    // The counts of the scene shown now.
    Counts& countsHere();

    Mode mode_;
    int eventsPerScene_;
    std::vector<CURRENTSCENE> walk_;
    SceneLabel sceneLabel_;
    // The scene being stayed in, once the first event has fixed it.
    int stayScene_ = -1;
    std::size_t walkIndex_ = 0;
    std::map<std::string, Counts> counts_;
    // Scenes in the order the monkey first played in them.
    std::vector<std::string> order_;
    double slowestSeconds_ = 0;
    std::string slowestScene_;
    std::size_t slowestEvent_ = 0;
};

}  // namespace nubo
