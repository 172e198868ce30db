/*
 * Fills a scrolling column with numbered stickers and lets the player drop copies of them on a
 * canvas. onRun builds the scaled node, its background and area, then hands one icon per sticker
 * to the base list. The number stored in each icon links the later steps: touches and drops read
 * it back for their log lines and for the sticker's name. The canvas is held weakly, so a drop
 * checks that it still exists.
 */
#include "app/ToolkitDemoList.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/widgets/TableViewCell.h"
#include "game/frame/NuboScreenManager.h"

namespace nubo {
namespace {

// The list's bottom-left corner, in design points: right of the canvas, above the shelf.
constexpr float kListX = 540;
constexpr float kListY = 300;

}  // namespace

bool ToolkitDemoList::init(Sprite* canvas) {
    canvas_ = canvas;
    return NuboListView::init();
}

std::string ToolkitDemoList::stickerFile(int num) {
    return "demo/tiezhi" + std::to_string(num) + ".png";
}

void ToolkitDemoList::onRun() {
    const NuboScreenManager& screen = NuboScreenManager::getInstance();
    Node* ui = create<Node>();
    ui->setScale(screen.getScreenSmallScale680_1024());
    ui->setPosition(kListX * screen.getScreenFullScaleX680_1024(),
                    kListY * screen.getScreenFullScaleY680_1024());
    addChild(ui);
    setUINode(ui);

    Sprite* bg = Sprite::create(kBgFile);
    bg->setAnchorPoint({0, 0});
    // The area starts at the node's origin, so the background begins one margin below and to the
    // left of it.
    bg->setPosition(-kBgMargin, -kBgMargin);
    ui->addChild(bg, -1, kBgName);
    Node* area = create<Node>();
    area->setContentSize({kAreaWidth, kAreaHeight});
    ui->addChild(area, 0, kAreaName);

    std::vector<NuboListIconView*> icons;
    for (int num = 1; num <= kItems; ++num) {
        auto* icon = create<NuboListIconView>();
        icon->setName(kItemName + std::to_string(num));
        icon->setIconNum(num);
        icon->addFile(stickerFile(num));
        icons.push_back(icon);
    }
    setIsDroped(true);
    addIconView(&icons, LIST_VERTICAL);
    // Shows the player once that the column scrolls.
    onRunEndSlideStart();
}

void ToolkitDemoList::tableCellTouched(TableView* table, TableViewCell* cell) {
    NuboListView::tableCellTouched(table, cell);
    const auto& icons = getIcons();
    // The cell may be null, and its index is checked against the icons before it is used.
    if (cell && cell->getIdx() >= 0 && cell->getIdx() < static_cast<int>(icons.size())) {
        Log::print(kLogChosen, icons[static_cast<std::size_t>(cell->getIdx())]->getIconNum());
    }
}

void ToolkitDemoList::onDropListEnded(Touch* touch) {
    NuboListIconView* icon = getTouchedIcon();
    Sprite* canvas = canvas_.get();
    if (icon && canvas) {
        int num = icon->getIconNum();
        Vec2 point = touch->getLocation();
        if (getIsClickNode(canvas, point)) {
            Sprite* sticker = Sprite::create(icon->getFileName());
            sticker->setName(kStickerName + std::to_string(num));
            // The touch is in scene coordinates, but the sticker becomes a child of the canvas, so
            // the point is converted into the canvas's space first.
            sticker->setPosition(canvas->convertToNodeSpace(point));
            // Each successful drop adds a new sprite, so the same sticker can be placed
            // repeatedly, under the same name.
            canvas->addChild(sticker);
            Log::print(kLogPlaced, num);
        } else {
            Log::print(kLogMissed, num);
        }
    }
    // The base class finishes the drag in every case, hit or miss, after the touched icon has been
    // read.
    NuboListView::onDropListEnded(touch);
}

ContentNeeds ToolkitDemoList::contentNeeds() {
    ContentNeeds needs{.owner = "ToolkitDemoList", .pictures = {kBgFile}};
    // Runs over the same numbers as onRun, so the declared pictures match the loaded ones.
    for (int num = 1; num <= kItems; ++num) {
        needs.pictures.push_back(stickerFile(num));
    }
    return needs;
}

}  // namespace nubo
