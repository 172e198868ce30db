/*
 * Turns a number of events and a window size into a Script of random input. Each event becomes two
 * commands that share its number as their line: a short Wait, then a tap, a drag or a back key. A
 * seed gives the same script again only while the order and number of the draws from Random stay
 * as they are.
 */
#include "app/Monkey.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/base/Random.h"

namespace nubo {
namespace {

float randomUnit() {
    return static_cast<float>(Random::next()) / static_cast<float>(RAND_MAX);
}

// Whole points, so that a failing event can be replayed by hand as a script line.
ScriptTarget randomPoint(Size window) {
    // The divisor is at least 1, as a remainder by zero is undefined; a window 720 wide gives an x
    // of at most 719.
    int x = Random::next() % std::max(1, static_cast<int>(window.width));
    int y = Random::next() % std::max(1, static_cast<int>(window.height));
    ScriptTarget target;
    target.point = Vec2(static_cast<float>(x), static_cast<float>(y));
    target.text = std::to_string(x) + "," + std::to_string(y);
    return target;
}

}  // namespace

Script Monkey::generate(int events, Size window) {
    std::vector<ScriptCommand> commands;
    for (int event = 1; event <= events; ++event) {
        ScriptCommand pause;
        pause.kind = ScriptCommand::Kind::Wait;
        pause.line = event;
        pause.seconds = randomUnit() * kMaxPauseSeconds;
        commands.push_back(pause);

        ScriptCommand command;
        command.line = event;
        int roll = Random::next() % 10;
        // Rolls up to 5 tap, 6 to 8 drag and 9 presses back.
        if (roll < kTapsInTen) {
            command.kind = ScriptCommand::Kind::Tap;
            command.from = randomPoint(window);
        } else if (roll < kTapsInTen + kDragsInTen) {
            command.kind = ScriptCommand::Kind::Drag;
            command.from = randomPoint(window);
            command.to = randomPoint(window);
            command.seconds = kMinDragSeconds + randomUnit() * (kMaxDragSeconds - kMinDragSeconds);
        } else {
            command.kind = ScriptCommand::Kind::Key;
            command.name = Script::kBackKey;
        }
        commands.push_back(command);
    }
    return Script(kSource, std::move(commands));
}

}  // namespace nubo
