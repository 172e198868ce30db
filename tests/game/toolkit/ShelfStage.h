#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/MoveToolView.h"
#include "support/GameStage.h"

namespace nubo::test {

// A paged shelf as a step builds one, laid out in code, that records which hooks fire and
// drags the way the game's shelves do.
//
// UI node (scaled to the window width like the game's shelves): "bg" under three pages
// "tool1".."tool3" of "tool". Page 1 holds "xifaye" (tag 1) with its shadow, "pentou1" (tag 2)
// with its shadow, the boxes "he_guan"/"he_kai" and "lan_guan"/"lan_kai" and a "noclick";
// pages 2 and 3 hold "maojin" and "wanju".
class RecordingShelf : public MoveToolView {
public:
    struct DragOptions {
        // Picture of the dragged copy; empty drags the tool's own texture.
        std::string file;
        bool sourceVisible = false;
        bool withStreak = false;
        DROP_NODE_VISIBLE endMode = DROP_NODE_SHOW;
        bool accept = true;
    };

    void onRun() override;
    bool onToolDropBegan(Touch* touch) override;
    void onToolDropMoved(Touch* touch) override;
    void onToolDropEnded(Touch* touch) override;
    void onDropEndCallBack(Touch* touch) override;
    void onToolClick(Touch* touch) override;
    void onDecodePage() override;

    int count(const std::string& hook) const;
    Node* find(const std::string& path) const;

    DragOptions drag;
    std::vector<std::string> hooks;
};

// A fresh game stage with the shelf's pictures and sounds in its content folder and the shelf
// in the main layer.
class ShelfStage : public GameStage {
public:
    static constexpr int kToolSize = 80;
    static constexpr int kDotSize = 20;
    static constexpr int kHandWidth = 40;
    static constexpr int kHandHeight = 60;

    ShelfStage();

    RecordingShelf* shelf() const { return shelf_; }
    // The world point of a node's position.
    static Vec2 worldOf(Node* node);
    Vec2 worldOf(const std::string& path) const { return worldOf(shelf_->find(path)); }
    static Sprite* dropView();
    float smallScale() const;

private:
    void writePicture(const std::string& name, int width, int height) const;

    RecordingShelf* shelf_ = nullptr;
};

}  // namespace nubo::test
