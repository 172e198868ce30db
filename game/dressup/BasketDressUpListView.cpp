/*
 * Turns the chosen decoration category into a vertical column of icons. onAddList looks the
 * category up in the BasketDressUpList table, creates one icon per picture and hands the batch to
 * the inherited list, whose layout onRun has loaded. contentNeeds walks the same table through the
 * same iconFile, so the pictures it declares follow the ones the list loads.
 */
#include "game/dressup/BasketDressUpListView.h"

#include <vector>

#include "game/dressup/BasketDressUpList.h"
#include "game/dressup/BasketDressUpListIconView.h"
#include "game/frame/NuboReaderManager.h"

namespace nubo {

// The number is appended without padding: a prefix "x" with n = 3 gives "x3.png".
std::string BasketDressUpListView::iconFile(const char* prefix, int n) {
    return prefix + std::to_string(n) + kPictureSuffix;
}

void BasketDressUpListView::onRun() {
    Node* ui =
        NuboReaderManager::getNodeFromStudio680_1024(kLayoutFile, ALIGN_RIGHT_BOTTOM, SCALE_SMALL);
    addChild(ui);
    setUINode(ui);
}

void BasketDressUpListView::onAddList(BASKET_DRESS_UP_LIST list) {
    std::vector<NuboListIconView*> icons;
    auto addIcon = [&](int n, const std::string& name) {
        BasketDressUpListIconView* icon = BasketDressUpListIconView::create();
        icon->setName(name);
        icon->setIconNum(n);
        icon->setIconStyle(list);
        icon->setListView(this);
        icons.push_back(icon);
        return icon;
    };
    addIcon(0, kClearName)->addFile(kClearFile);
    if (const BasketDressUpList* entry = BasketDressUpList::find(list)) {
        for (int n = 1; n <= BasketDressUpList::kItemCount; ++n) {
            std::string file = iconFile(entry->iconPrefix, n);
            BasketDressUpListIconView* icon = addIcon(n, kItemName + std::to_string(n));
            // The lock key has to be on the icon before addFile sets the picture. Items above
            // kLockedUpTo get no key here.
            if (n <= BasketDressUpList::kLockedUpTo) {
                icon->setIconName(entry->lockKey);
            }
            icon->addFile(file);
        }
    }
    setIsDroped(true);
    // The clear icon is always added, so a size of 1 means find returned nullptr. Returning here
    // skips both filling the list and its opening slide.
    if (icons.size() <= 1) {
        onListVisible(false);
        return;
    }
    addIconView(&icons, LIST_VERTICAL);
    onListVisible(true);
    onRunEndSlideStart();
}

ContentNeeds BasketDressUpListView::contentNeeds() {
    ContentNeeds needs{.owner = "BasketDressUpListView",
                       .layouts = {{.file = kLayoutFile, .nodes = {{kAreaName}, {kBgName}}}},
                       .pictures = {kClearFile}};
    for (const BasketDressUpList& entry : BasketDressUpList::all()) {
        for (int n = 1; n <= BasketDressUpList::kItemCount; ++n) {
            needs.pictures.push_back(iconFile(entry.iconPrefix, n));
        }
    }
    return needs;
}

}  // namespace nubo
