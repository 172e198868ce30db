#pragma once

#include <functional>
#include <string>

#include "app/Script.h"
#include "app/ScriptHooks.h"
#include "app/ShotWriter.h"
#include "engine/render/Texture.h"

namespace nubo {

// Plays a script against the running scene. update() is called before every frame with the
// frame's length: it runs the commands that are due and queues their touches and keys on the
// director, so they reach listeners in that frame's dispatch. A tap spans two frames (press,
// release), a drag its duration, a key one frame; host events, shots and expectations take
// none. The first command that fails stops the script.
class ScriptRunner {
public:
    // Draws the scene as it is now into the frame; false when no picture can be taken.
    using Capture = std::function<bool(Texture::Premultiplied& frame)>;
    // Asked once before each command starts; false skips the command.
    using Gate = std::function<bool(const ScriptCommand&)>;
    // Touches from scripts use this id; the window's mouse does too, as on a phone.
    static constexpr int kTouchId = 0;
    // The start of the line logged for each failed command.
    static constexpr const char* kFailureLog = "script failed";

    // Shots go into shotsDir; an empty one means the script's own folder.
    ScriptRunner(Script script, const ScriptHooks& hooks, std::string shotsDir, Capture capture);

    // Checks that every host event and expectation the script names exists; when one does
    // not, the runner fails at once naming its line.
    bool validate();
    void setGate(Gate gate) { gate_ = std::move(gate); }
    void update(float dt);
    // Waits until every shot taken is written; a shot that could not be written fails the
    // script, naming its line.
    void finishShots();

    bool finished() const { return failed_ || next_ >= script_.commands().size(); }
    bool failed() const { return failed_; }
    // The command being played (or the count, once finished), for crash reports.
    std::size_t position() const { return next_; }
    const Script& script() const { return script_; }

private:
    // Plays the current command; true when it is done and the next one may start now.
    bool play(const ScriptCommand& command, float dt);
    bool playTouch(const ScriptCommand& command, float dt);
    void takeShot(const ScriptCommand& command);
    void reportShots(bool waitForAll);
    void expect(const ScriptCommand& command);
    void fail(int line, const std::string& message);

    Script script_;
    const ScriptHooks& hooks_;
    std::string shotsDir_;
    Capture capture_;
    Gate gate_;
    std::size_t next_ = 0;
    bool failed_ = false;
    // Progress within the current command: frames played and seconds elapsed since it began.
    int frames_ = 0;
    float elapsed_ = 0;
    bool released_ = false;
    // Whether the current command has passed the gate.
    bool admitted_ = false;
    Vec2 from_;
    Vec2 to_;
    // Its destructor waits for the shots still being written.
    ShotWriter shots_;
};

}  // namespace nubo
