#pragma once

#include <string>
#include <vector>
#include "engine/content/ContentNeeds.h"

#include "game/frame/LOOPEFFECT.h"

namespace nubo {

// Sound effects behind the player's sound switch, with named looping effects. The game plays
// no music of its own; the switch and rewarded videos only set the music channel's volume.
class NuboSoundManager {
public:
    static constexpr const char* kClickSound = "click_btn.mp3";
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();

    static NuboSoundManager& getInstance();

    void onPlayEffect(const char* file);
    void onPlayLoopEffect(const std::string& file);
    void onStopLoopEffect(const std::string& file);
    void onStopAllLoopEffect();
    void onStopAllEffect();
    void onStopSound();
    void onPlaySound();
    void onStopBgSoundAD();
    void onPlayBgSoundAD();

    bool getSoundSwitch() const { return soundSwitch_; }
    const std::vector<LOOPEFFECT>& getLoopEffects() const { return loops_; }
    // Back to a fresh launch: sound on, no loops; for tests.
    void reset();

private:
    NuboSoundManager() = default;

    bool soundSwitch_ = true;
    std::vector<LOOPEFFECT> loops_;
};

}  // namespace nubo
