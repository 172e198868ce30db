#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/CairoRenderer.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/toolkit/NuboListView.h"

namespace nubo {
namespace {

constexpr Size kArea{120, 400};

std::string writeIconPicture() {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "nubo-list-bench";
    std::filesystem::create_directories(folder);
    RefPtr<Image> image = create<Image>(80, 80);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            image->setPixel(x, y, {200, 120, static_cast<std::uint8_t>(x * 3), 255});
        }
    }
    std::string path = (folder / "icon.png").string();
    image->saveToPNG(path);
    return path;
}

// A dress-up list as the steps build it: its area and background in the UI node, nine icons
// with an 80 x 80 picture each, so that about four cells of 102.4 points are on screen.
NuboListView* makeList(const std::string& picture) {
    auto* list = create<NuboListView>();
    list->addFrame(kArea, kArea);
    list->setIsDroped(true);
    std::vector<NuboListIconView*> icons;
    for (int i = 1; i <= 9; ++i) {
        auto* icon = create<NuboListIconView>();
        icon->setIconNum(i);
        icon->addFile(picture);
        icons.push_back(icon);
    }
    list->addIconView(&icons, LIST_VERTICAL);
    return list;
}

// One frame of a finger scrolling the list: the move through the list's own listener, the
// frame loop, and drawing the list with its visible cells.
void BM_ScrollNineItemListOneFrame(benchmark::State& state) {
    Log::setSink([](std::string_view) {});
    Director& director = Director::getInstance();
    director.reset();
    RefPtr<Scene> scene = Scene::create();
    director.runWithScene(scene.get());
    RefPtr<NuboListView> list = makeList(writeIconPicture());
    scene->addChild(list.get());
    auto renderer = CairoRenderer::create({kArea.width, kArea.height});
    EventDispatcher& dispatcher = director.getEventDispatcher();

    float y = 100;
    float step = 9;
    dispatcher.dispatchTouch(TouchPhase::Began, 0, {60, y});
    // Past the drag threshold before timing starts, so that every timed move scrolls.
    y += 30;
    dispatcher.dispatchTouch(TouchPhase::Moved, 0, {60, y});
    for (auto _ : state) {
        // Back and forth over the whole list, so cells keep leaving and coming back.
        if (y > 380 || y < 20) {
            step = -step;
        }
        y += step;
        dispatcher.dispatchTouch(TouchPhase::Moved, 0, {60, y});
        director.mainLoop(1.0f / 60.0f);
        renderer->renderScene(*list);
    }
    if (!list->getTableView()->isDragging()) {
        state.SkipWithError("the list's table never took the finger's moves");
    }
    dispatcher.dispatchTouch(TouchPhase::Ended, 0, {60, y});
    list = nullptr;
    director.reset();
    AutoreleasePool::instance().drain();
    Log::setSink({});
}
BENCHMARK(BM_ScrollNineItemListOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nubo
