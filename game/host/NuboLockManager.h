#pragma once

#include <string>
#include <vector>

#include "engine/content/ContentNeeds.h"
#include "game/host/LOCK_TYPE.h"

namespace nubo {

class Node;
class NuboListIconView;

// The items locked behind an advertisement. It badges every locked icon or tool when it is
// built, asks the host for an interstitial or a rewarded video when one is tapped, and takes the
// lock off once that advertisement has been seen. Unlocks last for the run: every start builds
// the table with all its locks again, and the table is never saved.
class NuboLockManager {
public:
    static constexpr const char* kUnlockParticle = "xiaoxing.plist";
    static constexpr const char* kUnlockSound = "lingling.mp3";
    static constexpr float kUnlockDelay = 0.2f;
    // Where a badge sits on its item, as fractions of the item's size.
    static constexpr float kBadgeX = 0.5f;
    static constexpr float kIconBadgeY = 0.4f;
    static constexpr float kNodeBadgeY = 0.2f;
    static constexpr const char* kLogUnlocked = "lock: unlocked %s %d";

    static NuboLockManager& getInstance();
    static ContentNeeds contentNeeds();

    // Fills the table with every lock of a fresh start, in its fixed order.
    void onInitLock();

    // Marks and badges a list icon that the table holds; called when its picture is set.
    void addIconLock(NuboListIconView* icon);
    // Badges a tool once for every table entry naming it; the tool itself is not marked.
    void addNodeLock(Node* node);
    bool getNodeIsLock(Node* node) const;
    bool getIsLock(const std::string& key, int num) const;

    // The player tapped a locked item: shows the advertisement its entry asks for, if the host
    // has one ready, and remembers the item as the one to unlock.
    void onClickIconLock(NuboListIconView* icon);
    void onClickNodeLock(Node* node);
    void removeIconLock(NuboListIconView* icon);
    void removeNodeLock(Node* node);
    // An advertisement closed; `complete` is false for a rewarded video closed early.
    void onRewardVideoClose(bool complete);

    const std::vector<LOCK_TYPE>& getLocks() const { return locks_; }
    // Back to a fresh start's table, as a restart would leave it; for tests.
    void reset();

private:
    NuboLockManager() = default;

    void offerUnlock(Node* item, const std::string& key, int num);
    void eraseLock(const std::string& key, int num);
    static void addBadge(Node* item, float y);
    static void unlockWaitingItem();

    std::vector<LOCK_TYPE> locks_;
};

}  // namespace nubo
