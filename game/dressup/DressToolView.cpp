/*
 * Maps a click on a shelf tool to the dress-up category it opens. onToolClick compares the clicked
 * node's name with each rule's toolName and passes the matching style to openList, which the
 * subclass implements. shelfNeed derives the expected layout nodes from the same names, so a
 * renamed tool must change in both rule and layout.
 */
#include "game/dressup/DressToolView.h"

#include <string>

#include "game/frame/NuboReaderManager.h"
#include "game/frame/NuboSoundManager.h"

namespace nubo {

void DressToolView::onToolClick(Touch*) {
    NuboSoundManager::getInstance().onPlayEffect(NuboSoundManager::kClickSound);
    onInitTool();
    onToolClickMove();
    Node* tool = getClickNode();
    if (!tool) {
        return;
    }
    // The first matching rule wins; a tool that no rule names still plays the sound and moves, but
    // opens nothing.
    for (const DressListRule& rule : getRules()) {
        if (tool->getName() == rule.toolName) {
            openList(rule.style);
            return;
        }
    }
}

void DressToolView::loadLayout(const char* file, ALIGNTYPE align, SCALETYPE scale) {
    setDropType(TOOL_DROP_PULL_OUT);
    setIsVertical(false);
    Node* ui = NuboReaderManager::getNodeFromStudio680_1024(file, align, scale);
    addChild(ui);
    setUINode(ui);
}

LayoutNeed DressToolView::shelfNeed(const char* layoutFile, const char* pageName,
                                    const std::vector<DressListRule>& rules) {
    LayoutNeed need{.file = layoutFile};
    std::string page = std::string(kToolName) + "/" + pageName + "/";
    for (const DressListRule& rule : rules) {
        need.nodes.push_back({page + rule.toolName, LayoutNodeNeed::kAnyTag, true});
    }
    return need;
}

}  // namespace nubo
