/*
 * Starts sound effects only while the sound switch is on and remembers each loop's engine id under
 * its file name, so that it can be stopped by name. Stopping works whatever the switch says.
 * Switching sound off forgets the loops, so switching it on again restores the music volume but no
 * loop; whoever wants one has to start it again.
 */
#include "game/frame/NuboSoundManager.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"

namespace nubo {

NuboSoundManager& NuboSoundManager::getInstance() {
    static NuboSoundManager* manager = new NuboSoundManager();
    return *manager;
}

void NuboSoundManager::onPlayEffect(const char* file) {
    if (soundSwitch_ && file) {
        AudioEngine::getInstance().playEffect(file, false);
    }
}

void NuboSoundManager::onPlayLoopEffect(const std::string& file) {
    if (!soundSwitch_) {
        return;
    }
    unsigned int id = AudioEngine::getInstance().playEffect(file, true);
    // Starting the same file twice makes two entries. onStopLoopEffect ends the earliest one only,
    // so it takes two calls to silence both.
    loops_.push_back({file, id});
}

void NuboSoundManager::onStopLoopEffect(const std::string& file) {
    auto it = std::find_if(loops_.begin(), loops_.end(),
                           [&](const LOOPEFFECT& loop) { return loop.file == file; });
    if (it == loops_.end()) {
        return;
    }
    AudioEngine::getInstance().stopEffect(it->id);
    loops_.erase(it);
}

void NuboSoundManager::onStopAllLoopEffect() {
    for (const LOOPEFFECT& loop : loops_) {
        AudioEngine::getInstance().stopEffect(loop.id);
    }
    loops_.clear();
}

void NuboSoundManager::onStopAllEffect() {
    // Empties the loop list too; stopping only the engine's effects would leave ids of ended loops
    // behind.
    onStopAllLoopEffect();
    AudioEngine::getInstance().stopAllEffects();
}

void NuboSoundManager::onStopSound() {
    soundSwitch_ = false;
    AudioEngine::getInstance().stopAllEffects();
    loops_.clear();
    AudioEngine::getInstance().setBackgroundMusicVolume(0);
}

void NuboSoundManager::onPlaySound() {
    soundSwitch_ = true;
    AudioEngine::getInstance().setBackgroundMusicVolume(1);
}

void NuboSoundManager::onStopBgSoundAD() {
    if (soundSwitch_) {
        AudioEngine::getInstance().setBackgroundMusicVolume(0);
    }
}

void NuboSoundManager::onPlayBgSoundAD() {
    // Without this test, the end of a video would turn the volume up for a player who has switched
    // sound off.
    if (soundSwitch_) {
        AudioEngine::getInstance().setBackgroundMusicVolume(1);
    }
}

// Resets only this object's state; effects already playing and the music volume stay as they are
// in the engine.
void NuboSoundManager::reset() {
    soundSwitch_ = true;
    loops_.clear();
}

ContentNeeds NuboSoundManager::contentNeeds() {
    return {.owner = "NuboSoundManager", .sounds = {kClickSound}};
}

}  // namespace nubo
