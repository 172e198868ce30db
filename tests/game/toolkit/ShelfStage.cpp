/*
 * Builds a three-page tool shelf in code and installs it in the main layer, so that tests can
 * press and drag real nodes. The stage constructor writes the pictures and sounds, then creates
 * the shelf and hands it over; onRun lays out the nodes that load those pictures. The overridden
 * hooks append to a shared log before acting, and the drag options, set by a test before it
 * touches the screen, decide how a drag starts and ends.
 */
#include "tests/game/toolkit/ShelfStage.h"

#include <filesystem>

#include "engine/render/Image.h"
#include "engine/scene/NodePath.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"

namespace nubo::test {
namespace {

Sprite* addSprite(Node* parent, const char* file, const char* name, int tag, Vec2 position) {
    Sprite* sprite = Sprite::create(file);
    sprite->setName(name);
    sprite->setTag(tag);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

}  // namespace

void RecordingShelf::onRun() {
    Node* ui = create<Node>();
    // Only this node is scaled, so positions below it are in unscaled layout units. Tests must
    // convert them with worldOf before touching the screen.
    ui->setScale(NuboScreenManager::getInstance().getScreenFullScaleX680_1024());
    addChild(ui);
    setUINode(ui);
    Sprite* bg = addSprite(ui, "shelf_bg.png", kBgName, 0, {340, 100});
    bg->setLocalZOrder(-1);
    Node* tool = create<Node>();
    tool->setName(kToolName);
    ui->addChild(tool);
    std::vector<Node*> pages;
    for (int n = 1; n <= 3; ++n) {
        Node* page = create<Node>();
        page->setName(kToolName + std::to_string(n));
        page->setPositionX(static_cast<float>(n - 1) * kPageWidth);
        tool->addChild(page);
        pages.push_back(page);
    }
    // Insertion order matters: the recorded tool places follow it, and a test expects "pentou1" at
    // index 3, after two shadows and "xifaye". A shadow belongs to the tool with the same tag on
    // its page.
    addSprite(pages[0], "yingzi.png", kShadowName, 1, {100, 90});
    addSprite(pages[0], "yingzi.png", kShadowName, 2, {300, 90});
    addSprite(pages[0], "tool.png", "xifaye", 1, {100, 100});
    // The tilt of 10 lets a test tell a restored rotation from one merely reset to zero.
    addSprite(pages[0], "tool.png", "pentou1", 2, {300, 100})->setRotation(10);
    // Both pictures of a box share place and tag, so one of them has to be hidden at any time;
    // onDecodeHeZiState sees to that.
    addSprite(pages[0], "tool.png", "he_guan", 3, {200, 100});
    addSprite(pages[0], "tool.png", "he_kai", 3, {200, 100});
    addSprite(pages[0], "tool.png", "lan_guan", 4, {400, 100});
    addSprite(pages[0], "tool.png", "lan_kai", 4, {400, 100});
    addSprite(pages[0], "tool.png", kNoClickName, 5, {550, 100});
    addSprite(pages[1], "tool.png", "maojin", 1, {100, 100});
    addSprite(pages[2], "tool.png", "wanju", 1, {100, 100});
    setMaxPage(3);
    // Null stands for no clicked box, which closes them all. Without this call the open pictures
    // would start out visible too.
    onDecodeHeZiState(nullptr);
}

bool RecordingShelf::onToolDropBegan(Touch* touch) {
    // Logged before the accept check, so a refused drag is counted as well.
    hooks.push_back("dropBegan:" + getClickNode()->getName());
    if (!drag.accept) {
        return false;
    }
    // The move and end hooks do their work only while a drop node is set, so a refused drag passes
    // through them without effect.
    setDropNode(getClickNode());
    onDropBegin(touch, drag.file, drag.sourceVisible, drag.withStreak);
    return true;
}

void RecordingShelf::onToolDropMoved(Touch* touch) {
    hooks.push_back("dropMoved");
    if (getDropNode()) {
        onDropMove(touch);
    }
}

void RecordingShelf::onToolDropEnded(Touch* touch) {
    hooks.push_back("dropEnded");
    if (getDropNode()) {
        onDropEnd(touch);
    }
}

void RecordingShelf::onDropEndCallBack(Touch*) {
    hooks.push_back("dropEndCallBack");
    onRemoveDropView(drag.endMode);
}

void RecordingShelf::onToolClick(Touch*) {
    hooks.push_back("click:" + getClickNode()->getName());
    onDecodeHeZiState(getClickNode());
}

void RecordingShelf::onDecodePage() {
    hooks.push_back("page:" + std::to_string(getCurrentPage()));
}

int RecordingShelf::count(const std::string& hook) const {
    int n = 0;
    for (const std::string& h : hooks) {
        // Entries must match in full: "click:he" does not count "click:he_kai".
        n += h == hook;
    }
    return n;
}

Node* RecordingShelf::find(const std::string& path) const {
    return NodePath::find(getUINode(), path);
}

ShelfStage::ShelfStage() {
    writePicture("tool.png", kToolSize, kToolSize);
    writePicture("yingzi.png", kToolSize, kToolSize / 4);
    writePicture("shelf_bg.png", 680, 200);
    writePicture("hand.png", kHandWidth, kHandHeight);
    writePicture("common/streak.png", 16, 16);
    writePicture("common/page_c.png", kDotSize, kDotSize);
    writePicture("common/page_n.png", kDotSize, kDotSize);
    addContentFile("sound/anniuA.mp3");
    addContentFile("sound/click_btn.mp3");
    shelf_ = create<RecordingShelf>();
    NuboMainLayer::getInstance()->addUINode(shelf_);
}

void ShelfStage::writePicture(const std::string& name, int width, int height) const {
    std::filesystem::path path = std::filesystem::path(folder()) / name;
    // Names such as "common/streak.png" lie in a subfolder that has to exist before the file is
    // saved.
    std::filesystem::create_directories(path.parent_path());
    Image* image = create<Image>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image->setPixel(x, y, {200, 120, 60, 255});
        }
    }
    image->saveToPNG(path.string());
}

Vec2 ShelfStage::worldOf(Node* node) {
    // A position is expressed in the parent's space, so the parent converts it. The node must
    // therefore have a parent.
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

Sprite* ShelfStage::dropView() {
    // Null when no dragged copy is in the effect layer, which tests use as the sign that no drag
    // is under way.
    return dynamic_cast<Sprite*>(
        NuboEffectLayer::getInstance()->getChildByName(NuboEffectLayer::kDropViewName));
}

float ShelfStage::smallScale() const {
    return NuboScreenManager::getInstance().getScreenSmallScale680_1024();
}

}  // namespace nubo::test
