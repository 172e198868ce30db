/*
 * Opens a decoration list when one of the shelf's tools is tapped. onToolClick matches the tapped
 * node's name against the BasketDressUpList table and passes the entry's list value to the parent
 * scene, which forwards it to its list view. contentNeeds builds its node paths from the same
 * table.
 */
#include "game/dressup/BasketDressUpToolView.h"

#include <string>

#include "game/dressup/BasketDressUpList.h"
#include "game/dressup/BasketDressUpView.h"
#include "game/frame/NuboReaderManager.h"

namespace nubo {

void BasketDressUpToolView::onRun() {
    setDropType(TOOL_DROP_PULL_OUT);
    setIsVertical(false);
    Node* ui =
        NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_CENTER_BOTTOM, SCALE_SMALL);
    addChild(ui);
    setUINode(ui);
}

void BasketDressUpToolView::onToolClick(Touch*) {
    // The shelf has played the click sound already.
    Node* click = getClickNode();
    auto* scene = dynamic_cast<BasketDressUpView*>(getParent());
    onInitTool();
    onToolClickMove();
    // A tap on no tool, or on a name the table lacks, leaves entry null: the shelf still updates,
    // but no list is opened.
    const BasketDressUpList* entry =
        click ? BasketDressUpList::findByTool(click->getName()) : nullptr;
    if (scene && entry) {
        scene->onAddList(entry->list);
    }
}

ContentNeeds BasketDressUpToolView::contentNeeds() {
    LayoutNeed layout{.file = kLayoutFile};
    std::string page = std::string(kToolName) + "/" + kPageName + "/";
    for (const BasketDressUpList& entry : BasketDressUpList::all()) {
        // Tools are found by name, so the layout may give them any tag.
        layout.nodes.push_back({page + entry.toolName, LayoutNodeNeed::kAnyTag, true});
    }
    return {.owner = "BasketDressUpToolView", .layouts = {layout}};
}

}  // namespace nubo
