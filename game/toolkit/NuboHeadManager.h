#pragma once

#include <string>
#include <vector>
#include "engine/content/ContentNeeds.h"

#include "engine/base/WeakPtr.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"
#include "game/toolkit/HEADPOSITION.h"
#include "game/toolkit/MOVEHEAD_REMOVE_STYLE.h"

namespace nubo {

class Sprite;

// Owns the two hint hands in the effect layer: the click hand that taps on what to press next
// and the moving hand that slides from a tool to where it is used. A hint asked for under the
// same non-empty key as the last shown one is held back for the idle delay, and dropped if
// anything else is asked for first.
class NuboHeadManager {
public:
    static constexpr const char* kClickHeadName = "click_head";
    static constexpr const char* kMoveHeadName = "move_head";
    static constexpr const char* kClickHeadFirstFile = "head3.png";
    static constexpr const char* kClickHeadSecondFile = "head4.png";
    static constexpr const char* kMoveHeadFile = "head2.png";
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();
    static constexpr int kHeadZOrder = 101;
    static constexpr float kClickFrameDelay = 0.3f;
    static constexpr float kSlideDuration = 1.0f;
    static constexpr float kPathStepDuration = 0.3f;
    static constexpr float kIdleDelay = 5.0f;
    // A moving hand held back by the idle timer carries this opacity until its next slide starts,
    // which is how the slide knows to show it again.
    static constexpr int kHeldBackOpacity = 1;

    static NuboHeadManager& getInstance();

    void addClickHead(Node* node, HEADPOSITION position, const std::string& key);
    void removeClickHead();

    // Points in world space.
    void addMoveHead(const Vec2& from, const Vec2& to, const std::string& key);
    void addMoveHead(Node* from, const Vec2& to, const std::string& key);
    void addMoveHead(Node* from, Node* to, const std::string& key);
    // Traces a path of world points, over and over.
    void addMoveHead(const std::vector<Vec2>& points);
    void removeMoveHead(MOVEHEAD_REMOVE_STYLE style);

    // Starts the idle timer that brings held-back hands back.
    void addToolTime();
    void removeToolTime();

    const std::string& getLastHintKey() const { return lastHintKey_; }

private:
    NuboHeadManager() = default;

    // The timer node lives in the running scene. When that scene is gone the run has started over
    // (a fresh stage), so a new node is made and the remembered key is forgotten with it.
    Node* timerNode();
    // A hand sprite named and scaled as both hands are, not yet added.
    static Sprite* createHand(const char* file, const char* name, Vec2 anchor);
    static Vec2 headPoint(Node* node, HEADPOSITION position);
    static Vec2 worldPosition(Node* node);
    // Leaves the stage to the hint about to be added.
    void clearForHint();
    void applyKeyRule(Node* hand, const std::string& key);

    WeakPtr<Node> timerNode_;
    std::string lastHintKey_;
};

}  // namespace nubo
