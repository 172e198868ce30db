#pragma once

#include "engine/base/WeakPtr.h"
#include "engine/content/ContentNeeds.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/NuboListView.h"

namespace nubo {

// The demo's column of stickers at the right: nine items "item1".."item9" that scroll up and
// down; one pulled out sideways and dropped on the canvas stays there as "stickerN", dropped
// anywhere else it only flies home.
class ToolkitDemoList : public NuboListView {
public:
    static constexpr int kItems = 9;
    static constexpr const char* kItemName = "item";
    static constexpr const char* kStickerName = "sticker";
    static constexpr const char* kBgFile = "demo/list_bg.png";
    static constexpr const char* kLogPlaced = "toolkit demo: placed sticker %d";
    static constexpr const char* kLogMissed = "toolkit demo: sticker %d dropped off the picture";
    static constexpr const char* kLogChosen = "toolkit demo: chose sticker %d";
    // The scrolling area, in design points; the background frames it by kBgMargin each side.
    static constexpr float kAreaWidth = 120;
    static constexpr float kAreaHeight = 640;
    static constexpr float kBgMargin = 10;

    using NuboListView::init;
    bool init(Sprite* canvas);
    void onRun() override;
    void onDropListEnded(Touch* touch) override;
    void tableCellTouched(TableView* table, TableViewCell* cell) override;

    // Each sticker's picture, which is also its icon in the list.
    static std::string stickerFile(int num);
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();

private:
    WeakPtr<Sprite> canvas_;
};

}  // namespace nubo
