#include "BenchGame.h"

#include <filesystem>

#include "app/SimulatedHost.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboMain.h"
#include "game/frame/NuboScreenManager.h"

namespace nubo {

BenchGame::BenchGame() {
    FileUtils& files = FileUtils::getInstance();
    files.setContentRoot(NUBO_DEFAULT_CONTENT_DIR);
    files.setWritablePath((std::filesystem::temp_directory_path() / "nubo-bench-game").string());
    Director& director = Director::getInstance();
    director.reset();
    director.purgeCachedData();
    NuboData::getInstance().reset();
    NuboScreenManager::getInstance().reset();
    host_ = std::make_unique<SimulatedHost>();
    NuboMain().onRun();
    AutoreleasePool::instance().drain();
}

BenchGame::~BenchGame() {
    host_.reset();
    Director::getInstance().reset();
    AutoreleasePool::instance().drain();
}

}  // namespace nubo
