/*
 * Gives each test a game in its launch state. The constructor stops network requests, resets the
 * game's singletons, and installs a recording audio backend, an empty content folder and a new
 * settings store; only then does it build the scene. Derived stages pass false for the scene,
 * replace the content root and run the start-up code themselves. The destructor closes what the
 * folder holds before removing it.
 */
#include "support/GameStage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/host/HostCalls.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "game/dressup/NuboPrintScreenManager.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboApp.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboFrameHooks.h"
#include "game/frame/NuboMain.h"
#include "game/frame/NuboSceneTable.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/host/NuboLockManager.h"
#include "game/host/NuboSDKManager.h"
#include "game/promo/AppManager.h"
#include "game/promo/PingFenManager.h"
#include "game/promo/YinSiZhengCeManager.h"

namespace nubo::test {
namespace {

std::string makeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nubo-game-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer it is given, so the pattern has to be a writable
    // string. On failure the folder name is empty.
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

}  // namespace

GameStage::GameStage(bool buildScene) : folder_(makeTempFolder()) {
    HttpClient::getInstance().cancelAll();
    AppManager::getInstance()->reset();
    YinSiZhengCeManager::getInstance()->reset();
    PingFenManager::getInstance()->reset();
    NuboData::getInstance().reset();
    NuboScreenManager::getInstance().reset();
    NuboSceneTable::getInstance().reset();
    NuboFrameHooks::getInstance().reset();
    NuboSoundManager::getInstance().reset();
    NuboPrintScreenManager::getInstance().reset();
    TrophyManager::getInstance().reset();
    NuboLockManager::getInstance().reset();
    HostCalls::getInstance().clearMethods();
    HostCalls::getInstance().clearCalls();
    auto audio = std::make_unique<RecordingAudioBackend>();
    // The engine takes ownership below; this raw pointer stays good only while that backend is
    // installed.
    audio_ = audio.get();
    AudioEngine::getInstance().setBackend(std::move(audio));
    FileUtils& files = FileUtils::getInstance();
    files.clearSearchPaths();
    files.setContentRoot(folder_);
    // Opened before any scene is built, so that start-up code meets this store and not an earlier
    // test's.
    SettingsStore::getInstance().open(folder_ + "/settings.db");
    MissingLookups::clear();
    Log::clearHistory();
    if (buildScene) {
        NuboMain().onRun();
        adoptRunningScene();
        settleLaunch();
    }
}

// The launch puts the game's own scene in the director, replacing the one the Stage constructor
// made, so find() would search the wrong tree without the adoption.
void GameStage::launchApp() {
    NuboApp().applicationDidFinishLaunching();
    adoptRunningScene();
}

// Half a second comes to 30 frames of 1/60 s.
void GameStage::settleLaunch() {
    // The button bar folds its column in when it is built and takes every touch until that is
    // over; a player's first tap comes later than that.
    advance(kLaunchSettleSeconds);
}

GameStage::~GameStage() {
    HttpClient::getInstance().cancelAll();
    SettingsStore::getInstance().close();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

int GameStage::plays(const std::string& file) const {
    int n = 0;
    for (const auto& call : audio().calls()) {
        // The comparison adds 0 or 1. The slash makes the whole file name match: "click.mp3"
        // counts "sound/click.mp3" but not "sound/doubleclick.mp3".
        n += call.kind == RecordingAudioBackend::Call::Kind::PlayEffect &&
             call.file.ends_with("/" + file);
    }
    return n;
}

void GameStage::raiseBanner(int height) {
    std::string answer = std::to_string(height);
    // Constructing a stage clears the host's methods, so this has to come after that. The lambda
    // keeps its own copy of the text because it outlives this call.
    HostCalls::getInstance().registerMethod(NuboSDKManager::kBridgeClass, "getBannerHeight",
                                            NuboSDKManager::kStringResultSignature,
                                            [answer](const auto&) { return answer; });
    NuboData::getInstance().setBannerSuccess(true);
}

void GameStage::addContentFile(const std::string& name) const {
    std::filesystem::path path = std::filesystem::path(folder_) / name;
    // A name may contain folders: "ui/a.png" needs "ui" to exist before the stream can create the
    // file.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "test content";
}

}  // namespace nubo::test
