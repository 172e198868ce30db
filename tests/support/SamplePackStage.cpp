/*
 * Runs the game's scene on the sample content with a simulated host. The views are registered and
 * the host is created before the start-up code runs, but the host starts only once the scene is
 * adopted.
 */
#include "support/SamplePackStage.h"

#include "app/SimulatedHost.h"
#include "engine/platform/FileUtils.h"
#include "game/dressup/DressupViews.h"
#include "game/frame/NuboMain.h"

namespace nubo::test {

SamplePackStage::SamplePackStage(SimulatedHostConfig host) : GameStage(false) {
    FileUtils::getInstance().setContentRoot(NUBO_CONTENT_DIR);
    registerDressupViews();
    host_ = std::make_unique<SimulatedHost>(std::move(host));
    NuboMain().onRun();
    adoptRunningScene();
    host_->start();
    settleLaunch();
}

// Defined here because unique_ptr needs the complete SimulatedHost to delete it.
SamplePackStage::~SamplePackStage() = default;

Vec2 SamplePackStage::worldOf(const Node* node) {
    const Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace nubo::test
