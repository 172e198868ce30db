/*
 * Fills a dress-up list from a table of rules supplied by the subclass. onAddList finds the rule
 * by style, has makeIcon build the clear icon and the items, and gives them to the inherited list
 * view. The subclass chooses the icon class through createIcon and loads its layout through
 * loadLayout before the list is filled. Later, a clicked icon uses findRule with the same style to
 * learn what to write.
 */
#include "game/dressup/DressListView.h"

#include "engine/base/Log.h"
#include "game/frame/NuboReaderManager.h"

namespace nubo {

// Returns the first match as a pointer into the subclass's table, so that table must outlive every
// use of the result.
const DressListRule* DressListView::findRule(int style) const {
    for (const DressListRule& rule : getRules()) {
        if (rule.style == style) {
            return &rule;
        }
    }
    return nullptr;
}

NuboListIconView* DressListView::makeIcon(int num, int style, const std::string& lockKey,
                                          const std::string& file) {
    NuboListIconView* icon = createIcon();
    icon->setName(num == 0 ? std::string(kClearName) : kItemName + std::to_string(num));
    // The lock key goes first: setting the picture asks the lock manager about it.
    icon->setIconName(lockKey);
    icon->setIconNum(num);
    icon->setIconStyle(style);
    icon->setListView(this);
    icon->addFile(file);
    return icon;
}

void DressListView::onAddList(int style) {
    std::vector<NuboListIconView*> icons{makeIcon(0, style, "", kClearFile)};
    const DressListRule* rule = findRule(style);
    if (rule) {
        for (int n = 1; n <= rule->itemCount; ++n) {
            // The limit is inclusive: with a lockedCount of 6, item 6 carries the key and item 7
            // does not.
            icons.push_back(
                makeIcon(n, style, n <= rule->lockedCount ? rule->lockKey : "", rule->iconFile(n)));
        }
    } else {
        Log::print(kLogNoCategory, style);
    }
    setIsDroped(true);
    // The clear icon alone gives a size of 1, so a rule with no items hides the list just as an
    // unknown style does.
    if (icons.size() > 1) {
        addIconView(&icons, LIST_VERTICAL);
        onListVisible(true);
        onRunEndSlideStart();
    } else {
        onListVisible(false);
    }
}

void DressListView::loadLayout(const char* file) {
    Node* ui = NuboReaderManager::getNodeFromStudio680_1024(file, ALIGN_RIGHT_BOTTOM, SCALE_SMALL);
    addChild(ui);
    setUINode(ui);
}

// Static, so the needs can be gathered from the rules without creating a view.
ContentNeeds DressListView::listNeeds(const char* owner, const char* layoutFile,
                                      const std::vector<DressListRule>& rules) {
    ContentNeeds needs{.owner = owner,
                       .layouts = {{.file = layoutFile, .nodes = {{kAreaName}, {kBgName}}}},
                       .pictures = {kClearFile}};
    for (const DressListRule& rule : rules) {
        for (int n = 1; n <= rule.itemCount; ++n) {
            needs.pictures.push_back(rule.iconFile(n));
        }
    }
    return needs;
}

}  // namespace nubo
