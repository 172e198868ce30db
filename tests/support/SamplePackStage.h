#pragma once

#include <memory>
#include <string>

#include "app/SimulatedHostConfig.h"
#include "engine/math/Vec2.h"
#include "support/GameStage.h"

namespace nubo {
class Node;
class SimulatedHost;
}  // namespace nubo

namespace nubo::test {

// The game's scene on the built sample pack, with the dress-up subsystem's views registered (the
// trophy room and its celebration among them), and the simulated host the runner plays the host
// application with.
class SamplePackStage : public GameStage {
public:
    explicit SamplePackStage(SimulatedHostConfig host = {});
    ~SamplePackStage();

    SimulatedHost& host() const { return *host_; }
    // The world position of a node's own position (its anchor point).
    static Vec2 worldOf(const Node* node);

private:
    std::unique_ptr<SimulatedHost> host_;
};

}  // namespace nubo::test
