#pragma once

#include <string>

namespace nubo {

// Carries the player's progress across runs through the settings store: the coin balance, the
// reward-video step count, the step map, the collection cards and the trophies. It keeps no state
// of its own; the records live with their managers and are read and written here as one snapshot.
class NuboLocalManager {
public:
    // Every key the game keeps in the settings store, so that the store's contents are defined in
    // one place. Per-item keys are a prefix, the id in decimal and a suffix (see itemKey).
    static constexpr const char* kCoinKey = "coin";
    static constexpr const char* kRewardVideoStepNumKey = "rewardVideoStepNum";
    static constexpr const char* kMapPrefix = "map";
    static constexpr const char* kMapOpenSuffix = "_open";
    static constexpr const char* kMapBuyOpenSuffix = "_buy_open";
    static constexpr const char* kCollectionPrefix = "collection";
    static constexpr const char* kCollectionOpenSuffix = "_open";
    static constexpr const char* kTrophyPrefix = "trophy";
    static constexpr const char* kTrophyLockSuffix = "_lock";
    static constexpr const char* kTrophyOpenSuffix = "_open";
    // Kept in the same store by the privacy consent and the rating prompt, not by this class.
    static constexpr const char* kYinSiAgreeKey = "yinsi_agree";
    static constexpr const char* kHasPingFenKey = "has_pingfen";

    static NuboLocalManager& getInstance();

    // "map" + 3 + "_open" gives "map3_open".
    static std::string itemKey(const char* prefix, int id, const char* suffix);

    // Loads the saved progress into NuboData and the managers' records; called once at start-up.
    void onReadLocal();
    // Writes the whole snapshot again; called after every change of saved progress.
    void onWriteLocal();

private:
    NuboLocalManager() = default;
};

}  // namespace nubo
