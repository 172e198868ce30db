/*
 * Times a complete drag on a shelf of tools, from the press to the frames after the release. The
 * shelf builds its own node tree and passes the drag callbacks straight to the drop methods of its
 * base class. The benchmark resets the director, runs the game's setup, adds the shelf to the main
 * layer and then feeds touches through the event dispatcher. Frames are stepped only after the
 * release, so the moves of one gesture arrive with no frame between them.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/frame/NuboMain.h"
#include "game/frame/NuboMainLayer.h"
#include "game/toolkit/MoveToolView.h"

namespace nubo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPages = 5;
constexpr int kToolsPerPage = 12;

// The spa step's shelf size: five pages of a dozen tools, each with a shadow, every tool draggable.
class BenchShelf : public MoveToolView {
public:
    void onRun() override {
        Node* ui = create<Node>();
        addChild(ui);
        setUINode(ui);
        Node* tool = create<Node>();
        tool->setName(kToolName);
        ui->addChild(tool);
        for (int p = 1; p <= kPages; ++p) {
            Node* page = create<Node>();
            page->setName(kToolName + std::to_string(p));
            // Pages lie side by side: page 1 at x 0, page 5 at four page widths.
            page->setPositionX(static_cast<float>(p - 1) * kPageWidth);
            tool->addChild(page);
            for (int t = 0; t < kToolsPerPage; ++t) {
                // The shadow and its tool share tag, size and position and differ only in name;
                // names t0 to t11 repeat on each page.
                for (const std::string& name :
                     {std::string(kShadowName), "t" + std::to_string(t)}) {
                    Sprite* sprite = Sprite::create();
                    sprite->setContentSize({50, 50});
                    sprite->setName(name);
                    sprite->setTag(t);
                    sprite->setPosition(30 + 55 * static_cast<float>(t), 100);
                    page->addChild(sprite);
                }
            }
        }
        setMaxPage(kPages);
    }
    bool onToolDropBegan(Touch* touch) override {
        setDropNode(getClickNode());
        onDropBegin(touch, "", false, true);
        return true;
    }
    void onToolDropMoved(Touch* touch) override { onDropMove(touch); }
    void onToolDropEnded(Touch* touch) override { onDropEnd(touch); }
};

// One whole drag of the last tool on the first page: press, a pull-out and 20 moves, release,
// and the frames of the fly-back.
void BM_ShelfDragGesture(benchmark::State& state) {
    Director& director = Director::getInstance();
    director.reset();
    director.setWinSize({720, 1280});
    NuboMain().onRun();
    auto* shelf = create<BenchShelf>();
    NuboMainLayer::getInstance()->addUINode(shelf);
    AutoreleasePool::instance().drain();
    EventDispatcher& input = director.getEventDispatcher();
    // This is the spot of tool 11, the last one: 30 + 55 * 11 = 635. It must follow any change to
    // the layout in onRun.
    const Vec2 from{30 + 55 * (kToolsPerPage - 1), 100};
    for (auto _ : state) {
        input.dispatchTouch(TouchPhase::Began, 0, from);
        for (int i = 1; i <= 20; ++i) {
            // The first move is already 100 points above the press, at (-10, 100) from it; the
            // twentieth is at (-200, 480).
            input.dispatchTouch(TouchPhase::Moved, 0, from + Vec2{-10.0f * i, 80.0f + 20.0f * i});
        }
        input.dispatchTouch(TouchPhase::Ended, 0, from);
        // Nineteen frames are about 0.32 seconds; the next iteration presses at the same spot
        // again.
        for (int frame = 0; frame < 19; ++frame) {
            director.mainLoop(kFrame);
        }
    }
    director.reset();
    AutoreleasePool::instance().drain();
}
BENCHMARK(BM_ShelfDragGesture)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nubo
