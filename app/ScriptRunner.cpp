/*
 * Steps through a script's commands, driven by one update() per frame. next_ marks the current
 * command, while frames_, elapsed_, released_ and admitted_ hold its progress and are reset
 * together when it ends. play() carries the command out and answers whether the next may start in
 * the same frame. fail() sets failed_, which finished() reads, so nothing more is played after a
 * failure. Call validate() first: host events and expectations are called through the looked-up
 * pointer without a null check.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace nubo {
namespace {

// Frame lengths do not add up to a wait exactly; this much short of it counts as done.
constexpr float kWaitSlack = 1e-4f;

}  // namespace

ScriptRunner::ScriptRunner(Script script, const ScriptHooks& hooks, std::string shotsDir,
                           Capture capture)
    : script_(std::move(script)),
      hooks_(hooks),
      shotsDir_(std::move(shotsDir)),
      capture_(std::move(capture)) {
    if (shotsDir_.empty()) {
        // Reads the path from script_, since the parameter has been moved from by now.
        shotsDir_ = std::filesystem::path(script_.source()).parent_path().string();
    }
}

bool ScriptRunner::validate() {
    for (const ScriptCommand& command : script_.commands()) {
        if (command.kind == ScriptCommand::Kind::Host && !hooks_.findHostEvent(command.name)) {
            fail(command.line, "unknown host event '" + command.name + "'");
        } else if (command.kind == ScriptCommand::Kind::Expect &&
                   !hooks_.findExpectation(command.name)) {
            fail(command.line, "unknown expectation '" + command.name + "'");
        }
        // Stops at the first unknown name, so one bad script logs one line here.
        if (failed_) {
            return false;
        }
    }
    return true;
}

void ScriptRunner::update(float dt) {
    // Picks up the shots finished since the last frame without waiting. A failed write sets
    // failed_, and the loop below then does not start.
    reportShots(false);
    while (!finished()) {
        const ScriptCommand& command = script_.commands()[next_];
        // admitted_ keeps the gate from being asked again in the later frames of a command that
        // spans several.
        bool skipped = !admitted_ && gate_ && !gate_(command);
        admitted_ = true;
        // failed_ is tested as well because a shot or an expectation returns true even when it
        // failed; next_ then stays on the failed command.
        if (!skipped && (!play(command, dt) || failed_)) {
            return;
        }
        ++next_;
        frames_ = 0;
        elapsed_ = 0;
        released_ = false;
        admitted_ = false;
    }
}

bool ScriptRunner::play(const ScriptCommand& command, float dt) {
    switch (command.kind) {
        case ScriptCommand::Kind::Wait:
            // The test comes before the frame is added: a wait of 0.1 s at 0.05 s a frame adds
            // time in two frames and ends in the third, where the next command starts too.
            if (elapsed_ >= command.seconds - kWaitSlack) {
                return true;
            }
            elapsed_ += dt;
            return false;
        case ScriptCommand::Kind::Tap:
        case ScriptCommand::Kind::Drag:
            return playTouch(command, dt);
        case ScriptCommand::Kind::Key:
            // The press and release are queued in the first frame; the command ends in the next
            // one, after they have been dispatched.
            if (frames_++ > 0) {
                return true;
            }
            Director::getInstance().queueKey(KeyCode::Back, true);
            Director::getInstance().queueKey(KeyCode::Back, false);
            return false;
        case ScriptCommand::Kind::Host:
            (*hooks_.findHostEvent(command.name))(command.text);
            return true;
        case ScriptCommand::Kind::Shot:
            takeShot(command);
            return true;
        case ScriptCommand::Kind::Expect:
            expect(command);
            return true;
    }
    return true;
}

bool ScriptRunner::playTouch(const ScriptCommand& command, float dt) {
    Director& director = Director::getInstance();
    bool isDrag = command.kind == ScriptCommand::Kind::Drag;
    // Holds the next command back until the frame after the release, so listeners have handled it
    // by then.
    if (released_) {
        return true;
    }
    // Both ends are located once, at the press, so a node that moves during a drag does not bend
    // its path.
    if (frames_++ == 0) {
        Node* scene = director.getRunningScene();
        auto from = command.from.locate(scene);
        auto to = isDrag ? command.to.locate(scene) : from;
        if (!from || !to) {
            const ScriptTarget& missing = from ? command.to : command.from;
            fail(command.line, "no node matches '" + missing.text + "'");
            return false;
        }
        from_ = *from;
        to_ = *to;
        director.queueTouch(TouchPhase::Began, kTouchId, from_);
        return false;
    }
    if (isDrag) {
        elapsed_ += dt;
        // A drag of 0.5 s from (0,0) to (100,0) at 0.1 s a frame has t = 0.2 in the frame after
        // the press and moves to (20,0). The minimum keeps a long frame from overshooting the end.
        float t = std::min(1.0f, elapsed_ / command.seconds);
        director.queueTouch(TouchPhase::Moved, kTouchId, from_ + (to_ - from_) * t);
        if (t < 1.0f) {
            return false;
        }
    }
    // A tap gets here in its second frame; a drag in the frame where t reaches 1, so its last move
    // and its release are queued together.
    director.queueTouch(TouchPhase::Ended, kTouchId, to_);
    released_ = true;
    return false;
}

void ScriptRunner::takeShot(const ScriptCommand& command) {
    Texture::Premultiplied frame = shots_.spareFrame();
    if (!capture_ || !capture_(frame)) {
        fail(command.line, "no picture of the scene can be taken");
        return;
    }
    std::filesystem::path path = std::filesystem::path(shotsDir_) / command.name;
    std::error_code ignored;
    // The error can be dropped here because a missing folder makes the write itself fail, which
    // reportShots() logs with the shot's line.
    std::filesystem::create_directories(path.parent_path(), ignored);
    shots_.write(std::move(frame), path.string(), command.line);
}

// Can turn a script that played to its end into a failed one, so read failed() after this call.
void ScriptRunner::finishShots() {
    reportShots(true);
}

void ScriptRunner::reportShots(bool waitForAll) {
    for (const ShotWriter::Written& shot : shots_.collect(waitForAll)) {
        if (shot.error.empty()) {
            Log::print("script: shot %s", shot.path.c_str());
        } else {
            fail(shot.line, "cannot write " + shot.path + ": " + shot.error);
        }
    }
}

void ScriptRunner::expect(const ScriptCommand& command) {
    ScriptHooks::Outcome outcome = (*hooks_.findExpectation(command.name))(command);
    if (!outcome.passed) {
        fail(command.line, "expect " + command.name + " " + command.text + ": " + outcome.found);
    }
}

void ScriptRunner::fail(int line, const std::string& message) {
    failed_ = true;
    Log::print("%s: %s:%d: %s", kFailureLog, script_.source().c_str(), line, message.c_str());
}

}  // namespace nubo
