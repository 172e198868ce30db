/*
 * Decides before each monkey command whether it is played, and keeps the game in the scene the
 * command belongs to. admit() first moves the game onward or back through keepInScene() and only
 * then weighs the command against the bar's leaving buttons, so the check and the counts refer to
 * the scene the command would act on. Counts are keyed by the scene label of the moment; report()
 * reads them along with the slowest frame kept by frameTook().
 */
#include "app/MonkeyCourse.h"

#include <algorithm>

#include "app/SceneEntry.h"
#include "engine/base/Log.h"
#include "engine/math/Rect.h"
#include "engine/scene/Node.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboScreenManager.h"

namespace nubo {
namespace {

// A button of the bar that takes taps, is shown and lies under the point, in window points.
bool hits(MenuItemImage* node, Vec2 point) {
    if (!node->isEnabled() || !node->isVisible() ||
        !NuboScreenManager::getInstance().getScreenNodeVisible(node)) {
        return false;
    }
    // The point is converted into the button's own space, where the button covers the rectangle
    // from (0, 0) to its content size.
    Size size = node->getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(node->convertToNodeSpace(point));
}

}  // namespace

MonkeyCourse::MonkeyCourse(Mode mode, int eventsPerScene, std::vector<CURRENTSCENE> walk,
                           SceneLabel sceneLabel)
    : mode_(mode),
      eventsPerScene_(eventsPerScene),
      walk_(std::move(walk)),
      sceneLabel_(std::move(sceneLabel)) {}

int MonkeyCourse::totalEvents() const {
    // Walking 3 scenes at 100 events each gives 300; with no scenes to walk the count is the plain
    // 100.
    return mode_ == Mode::Walk && !walk_.empty() ? eventsPerScene_ * static_cast<int>(walk_.size())
                                                 : eventsPerScene_;
}

bool MonkeyCourse::admit(const ScriptCommand& command) {
    keepInScene(command.line);
    // Pauses pass uncounted, so played and skipped add up to events and not to commands.
    if (command.kind == ScriptCommand::Kind::Wait) {
        return true;
    }
    Counts& counts = countsHere();
    if (mode_ != Mode::Free && leavesTheScene(command)) {
        ++counts.skipped;
        return false;
    }
    ++counts.played;
    return true;
}

void MonkeyCourse::keepInScene(int event) {
    if (mode_ == Mode::Free) {
        return;
    }
    int current = NuboScreenManager::getInstance().CurrentScene;
    if (mode_ == Mode::Walk && !walk_.empty()) {
        // With 100 events per scene, event 100 gives index 0 and event 101 index 1; the cap keeps
        // the index inside walk_.
        std::size_t index =
            std::min(static_cast<std::size_t>((event - 1) / eventsPerScene_), walk_.size() - 1);
        // walkIndex_ starts at 0, the same as the first index, so it is the unset stayScene_ that
        // makes the first event enter its scene.
        if (index != walkIndex_ || stayScene_ < 0) {
            walkIndex_ = index;
            stayScene_ = walk_[index];
            SceneEntry::enter(walk_[index]);
            Log::print("%s walking into %s", kReportLog, sceneLabel_().c_str());
            return;
        }
    }
    if (stayScene_ < 0) {
        stayScene_ = current;
        return;
    }
    // Something in the scene itself led elsewhere: back in, as a player coming back would.
    if (current != stayScene_) {
        SceneEntry::enter(static_cast<CURRENTSCENE>(stayScene_));
        ++countsHere().reentered;
    }
}

MonkeyCourse::Counts& MonkeyCourse::countsHere() {
    const std::string scene = sceneLabel_();
    // Existing counts are left alone, and a label joins order_ only when it is new, so report()
    // finds each label of order_ in counts_.
    auto [place, added] = counts_.try_emplace(scene);
    if (added) {
        order_.push_back(scene);
    }
    return place->second;
}

bool MonkeyCourse::leavesTheScene(const ScriptCommand& command) const {
    if (command.kind == ScriptCommand::Kind::Key) {
        return true;
    }
    if (!command.from.point) {
        return false;
    }
    NuboButtonLayer* bar = NuboButtonLayer::getInstance();
    if (!bar->isRunning()) {
        return false;
    }
    std::vector<MenuItemImage*> buttons = bar->sceneLeavingButtons();
    return std::any_of(buttons.begin(), buttons.end(),
                       [&](MenuItemImage* button) { return hits(button, *command.from.point); });
}

void MonkeyCourse::frameTook(double seconds, std::size_t event) {
    if (seconds > slowestSeconds_) {
        slowestSeconds_ = seconds;
        slowestScene_ = sceneLabel_();
        slowestEvent_ = event;
    }
}

void MonkeyCourse::report() const {
    for (const std::string& scene : order_) {
        const Counts& counts = counts_.at(scene);
        Log::print(
            "%s %s: %d events played, %d skipped (bar buttons that leave, back key), "
            "entered again %d times",
            kReportLog, scene.c_str(), counts.played, counts.skipped, counts.reentered);
    }
    Log::print("%s slowest frame %.1f ms in %s at event %zu", kReportLog, slowestSeconds_ * 1000,
               slowestScene_.empty() ? "no scene" : slowestScene_.c_str(), slowestEvent_);
}

}  // namespace nubo
