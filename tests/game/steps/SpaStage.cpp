/*
 * Puts the game into its mask step and gives tests ways to find nodes there and move them by
 * touch. The constructor resets shared state and switches the scene; later lookups go from the
 * main layer to the scene and on to its shelf. Drags start from world points, and a tool drag ends
 * with a wait so that the next touch can land.
 */
#include "tests/game/steps/SpaStage.h"

#include <string>

#include "engine/base/MissingLookups.h"
#include "engine/platform/FileUtils.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/steps/MapManager.h"
#include "game/steps/StepsViews.h"

namespace nubo::test {

SpaStage::SpaStage() {
    FileUtils::getInstance().setContentRoot(NUBO_CONTENT_DIR);
    // These managers are singletons that outlive a test, so what an earlier test left behind is
    // cleared before the scene switch.
    MapManager::getInstance().reset();
    TrophyManager::getInstance().reset();
    registerStepsViews();
    MissingLookups::clear();
    NuboScreenManager::getInstance().changeScene(CS_MASK, false);
    // The pages slide by from the last to the first.
    advance(1.2f);
}

MaskView* SpaStage::scene() const {
    return dynamic_cast<MaskView*>(NuboMainLayer::getInstance()->getUINode());
}

MaskToolView* SpaStage::shelf() const {
    MaskView* view = scene();
    return view ? view->getToolView() : nullptr;
}

Node* SpaStage::sceneNode(std::initializer_list<std::string_view> path) const {
    return scene()->getSceneNode(path);
}

Node* SpaStage::tool(int page, std::string_view name) const {
    // Page 2 gives the path kToolName, kToolName followed by 2, then the name. The joined string
    // lives until the lookup returns.
    return shelf()->getShelfNode({MaskToolView::kToolName,
                                  std::string(MaskToolView::kToolName) + std::to_string(page),
                                  name});
}

Vec2 SpaStage::worldOf(Node* node) {
    // A position is in the parent's space, so the node must have a parent.
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

float SpaStage::smallScale() const {
    return NuboScreenManager::getInstance().getScreenSmallScale680_1024();
}

void SpaStage::pickUp(Node* tool) {
    const Vec2 at = worldOf(tool);
    press(at);
    move(at + Vec2{0, 40 * smallScale()});
    move(at + Vec2{0, 80 * smallScale()});
}

void SpaStage::dragTool(Node* tool, Vec2 to) {
    pickUp(tool);
    move(to);
    release(to);
    settle();
}

void SpaStage::turnToPage(int page) {
    MaskToolView* tools = shelf();
    Node* bg = tools->getShelfNode({MaskToolView::kBgName});
    const Vec2 at = worldOf(bg) + Vec2{0, 40 * smallScale()};
    // A page that never comes up ends the loop after kPageCount swipes instead of hanging the
    // test.
    for (int swipe = 0; swipe < MaskToolView::kPageCount && tools->getCurrentPage() != page;
         ++swipe) {
        // Pulling left raises the page number, pulling right lowers it.
        const float way = tools->getCurrentPage() < page ? -300.0f : 300.0f;
        drag(at, at + Vec2{way, 0});
        step(20);
    }
}

void SpaStage::settle() {
    advance(0.4f);
}

int SpaStage::plays(std::string_view file) const {
    int count = 0;
    for (const auto& call : audio().calls()) {
        // A part of the path is enough to match.
        if (call.kind == RecordingAudioBackend::Call::Kind::PlayEffect &&
            call.file.find(file) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

}  // namespace nubo::test
