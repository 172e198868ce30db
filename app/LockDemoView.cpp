/*
 * Fills a page with a vertical list of numbered dress icons and states the pictures it needs.
 * onRun() sets up the page first and then adds the list. addList() and contentNeeds() both take
 * their file names from dressFile() and their count from kDresses, so what is shown and what is
 * checked stay in step.
 */
#include "app/LockDemoView.h"

#include <vector>

#include "app/ToolkitDemoView.h"
#include "game/frame/NuboScreenManager.h"
#include "game/toolkit/NuboListView.h"

namespace nubo {
namespace {

constexpr float kPageCentreX = 340;
constexpr float kTitleSize = 22;
constexpr float kListBottom = 150;

}  // namespace

std::string LockDemoView::dressFile(int num) {
    return "demo/qun" + std::to_string(num) + ".png";
}

void LockDemoView::onRun() {
    ToolkitDemoView::addPage(this, kBackgroundFile, kTitle, kTitleSize);
    addList();
}

void LockDemoView::addList() {
    const NuboScreenManager& screen = NuboScreenManager::getInstance();
    auto* list = nubo::create<NuboListView>();
    list->setName(kListName);
    Node* ui = list->addFrame({kAreaWidth, kAreaHeight});
    ui->setScale(screen.getScreenSmallScale680_1024());
    // The left edge lies at 340 - 160 / 2 = 260 design points. Positions use the separate x and y
    // scales, while the list itself uses one scale and keeps its proportions.
    ui->setPosition((kPageCentreX - kAreaWidth / 2) * screen.getScreenFullScaleX680_1024(),
                    kListBottom * screen.getScreenFullScaleY680_1024());
    addChild(list);

    std::vector<NuboListIconView*> icons;
    for (int num = 1; num <= kDresses; ++num) {
        auto* icon = nubo::create<NuboListIconView>();
        // Numbers start at 1, giving "dress1" to "dress17".
        icon->setName(kDressName + std::to_string(num));
        icon->setIconName(kDressList);
        icon->setIconNum(num);
        icon->addFile(dressFile(num));
        icons.push_back(icon);
    }
    list->addIconView(&icons, LIST_VERTICAL);
}

ContentNeeds LockDemoView::contentNeeds() {
    ContentNeeds needs{.owner = "LockDemoView", .pictures = {kBackgroundFile}};
    for (int num = 1; num <= kDresses; ++num) {
        needs.pictures.push_back(dressFile(num));
    }
    return needs;
}

}  // namespace nubo
