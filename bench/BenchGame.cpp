#include "BenchGame.h"

#include <filesystem>

#include "app/SimulatedHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/host/HostCalls.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/storage/SettingsStore.h"
#include "game/NuboGameViews.h"
#include "game/dressup/CollectionManager.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboMain.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/promo/AppManager.h"
#include "game/steps/MapManager.h"

namespace nubo {

BenchGame::BenchGame() {
    HttpClient::getInstance().cancelAll();
    HostCalls::getInstance().clearCalls();
    AudioEngine::getInstance().setBackend(std::make_unique<RecordingAudioBackend>());
    FileUtils& files = FileUtils::getInstance();
    files.clearSearchPaths();
    files.setContentRoot(NUBO_DEFAULT_CONTENT_DIR);
    files.setWritablePath((std::filesystem::temp_directory_path() / "nubo-bench-game").string());
    Director& director = Director::getInstance();
    director.reset();
    director.purgeCachedData();
    // A run before (a runner benchmark) leaves the game's state behind.
    SettingsStore::getInstance().close();
    NuboData::getInstance().reset();
    NuboScreenManager::getInstance().reset();
    TrophyManager::getInstance().reset();
    CollectionManager::getInstance().reset();
    MapManager::getInstance().reset();
    NuboSoundManager::getInstance().reset();
    AppManager::getInstance()->reset();
    host_ = std::make_unique<SimulatedHost>();
    // The scenes show their views, as in the game: without them a benchmark would measure an
    // empty scene alone and the real one after a runner benchmark had registered them.
    registerGameViews();
    NuboMain().onRun();
    AutoreleasePool::instance().drain();
}

BenchGame::~BenchGame() {
    host_.reset();
    Director::getInstance().reset();
    AutoreleasePool::instance().drain();
}

}  // namespace nubo
