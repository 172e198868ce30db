#include "app/ToolkitDemoShelf.h"

#include <string>

#include "app/ToolkitDemoView.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "game/frame/NuboScreenManager.h"
#include "game/toolkit/NuboDrawManager.h"

namespace nubo {
namespace {

// Where the tools and their shadows stand on the shelf background, in design points.
constexpr float kBgY = 100;
constexpr float kToolY = 110;
constexpr float kShadowY = 62;

std::string toolFile(const std::string& name) {
    return "demo/" + name + ".png";
}

}  // namespace

bool ToolkitDemoShelf::init(Sprite* canvas) {
    canvas_ = canvas;
    return MoveToolView::init();
}

void ToolkitDemoShelf::onRun() {
    Node* ui = create<Node>();
    // Pages are laid out for the design width and fill the window's width.
    ui->setScale(NuboScreenManager::getInstance().getScreenFullScaleX680_1024());
    addChild(ui);
    setUINode(ui);

    Sprite* bg = Sprite::create(kBgFile);
    bg->setName(kBgName);
    bg->setPosition(kPageWidth / 2, kBgY);
    ui->addChild(bg, -1);

    Node* tool = create<Node>();
    tool->setName(kToolName);
    ui->addChild(tool);
    for (int n = 1; n <= kPages; ++n) {
        Node* page = create<Node>();
        page->setName(kToolName + std::to_string(n));
        page->setPositionX(static_cast<float>(n - 1) * kPageWidth);
        tool->addChild(page);
    }
    int tag = 0;
    for (const Tool& entry : kTools) {
        Node* page = tool->getChildByName(kToolName + std::to_string(entry.page));
        // A tool and its shadow share a tag; the shadow goes first so that it is drawn below.
        ++tag;
        Sprite* shadow = Sprite::create(kShadowFile);
        shadow->setName(kShadowName);
        shadow->setTag(tag);
        shadow->setPosition(entry.x, kShadowY);
        page->addChild(shadow);
        Sprite* sprite = Sprite::create(toolFile(entry.name));
        sprite->setName(entry.name);
        sprite->setTag(tag);
        sprite->setPosition(entry.x, kToolY);
        page->addChild(sprite);
    }
    setMaxPage(kPages);
    onInitPage(true);
}

DRAWTYPE ToolkitDemoShelf::dragType() const {
    Node* dragged = getDropNode();
    for (const Tool& entry : kTools) {
        if (dragged && dragged->getName() == entry.name) {
            return entry.type;
        }
    }
    return DRAW_CLEAR;
}

bool ToolkitDemoShelf::onToolDropBegan(Touch* touch) {
    setDropNode(getClickNode());
    onDropBegin(touch, "", true, false);
    painted_ = false;
    NuboDrawManager::getInstance().onDrawBegan(touch->getLocation());
    paintAt(touch->getLocation());
    return true;
}

void ToolkitDemoShelf::onToolDropMoved(Touch* touch) {
    if (!getDropingView()) {
        return;
    }
    onDropMove(touch);
    paintAt(touch->getLocation());
}

void ToolkitDemoShelf::paintAt(const Vec2& point) {
    Sprite* canvas = canvas_.get();
    if (!canvas) {
        return;
    }
    NuboDrawManager& draw = NuboDrawManager::getInstance();
    draw.onDrawImage(canvas, point, ToolkitDemoView::kDirtyFile, ToolkitDemoView::kCleanFile,
                     dragType(), kBrushRadius, true);
    painted_ = painted_ || draw.getIsChanged();
}

void ToolkitDemoShelf::onToolDropEnded(Touch* touch) {
    Node* dragged = getDropNode();
    if (!dragged || !getDropingView()) {
        return;
    }
    Log::print(painted_ ? kLogPainted : kLogNotPainted, dragged->getName().c_str());
    // The refresh gate may have held back the last strokes; the picture shows all of them now.
    if (Sprite* canvas = canvas_.get(); canvas && painted_) {
        if (Image* painting =
                NuboDrawManager::getInstance().getInitImageIcon(ToolkitDemoView::kDirtyFile)) {
            canvas->setTexture(create<Texture>(*painting));
        }
    }
    onDropEnd(touch);
}

void ToolkitDemoShelf::onDecodePage() {
    Log::print(kLogPage, getCurrentPage());
}

}  // namespace nubo
