#include <benchmark/benchmark.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/CairoRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/TableView.h"

namespace nubo {
namespace {

// An icon list as the dress-up steps show it: nine 100-point cells, each with an 80 x 80 icon,
// in a 120 x 400 view, so that five cells are on screen.
class IconTable : public TableViewDataSource {
public:
    IconTable() {
        RefPtr<Image> image = create<Image>(80, 80);
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 80; ++x) {
                image->setPixel(x, y, {200, 120, static_cast<std::uint8_t>(x * 3), 255});
            }
        }
        icon_ = create<Texture>(*image);
    }

    Size tableCellSizeForIndex(TableView*, int) override { return {120, 100}; }
    int numberOfCellsInTableView(TableView*) override { return 9; }
    TableViewCell* tableCellAtIndex(TableView* table, int) override {
        if (TableViewCell* cell = table->dequeueCell()) {
            return cell;
        }
        TableViewCell* cell = TableViewCell::create();
        cell->setContentSize({120, 100});
        Sprite* sprite = Sprite::createWithTexture(icon_.get());
        sprite->setPosition(60, 50);
        cell->addChild(sprite);
        return cell;
    }

private:
    RefPtr<Texture> icon_;
};

// One frame of a finger dragging the list: the move event, the frame loop and drawing the
// table with its visible cells.
void BM_ScrollNineItemTableOneFrame(benchmark::State& state) {
    Director& director = Director::getInstance();
    director.reset();
    RefPtr<Scene> scene = Scene::create();
    director.runWithScene(scene.get());
    IconTable source;
    RefPtr<TableView> table = TableView::create(&source, {120, 400});
    scene->addChild(table.get());
    table->reloadData();
    auto renderer = CairoRenderer::create({120, 400});
    EventDispatcher& dispatcher = director.getEventDispatcher();

    float y = 100;
    float step = 9;
    dispatcher.dispatchTouch(TouchPhase::Began, 0, {60, y});
    for (auto _ : state) {
        // Back and forth over the whole list, so cells keep leaving and coming back.
        if (y > 380 || y < 20) {
            step = -step;
        }
        y += step;
        dispatcher.dispatchTouch(TouchPhase::Moved, 0, {60, y});
        director.mainLoop(1.0f / 60.0f);
        renderer->renderScene(*table);
    }
    dispatcher.dispatchTouch(TouchPhase::Ended, 0, {60, y});
    table = nullptr;
    director.reset();
    AutoreleasePool::instance().drain();
}
BENCHMARK(BM_ScrollNineItemTableOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nubo
