/*
 * Keeps a table of locked name and number pairs and trades each lock for an advertisement. A tap
 * looks up the entry's kind, stores the item in NuboData as the open lock and has NuboSDKManager
 * show the advertisement. The close callback arrives at onRewardVideoClose, which after a short
 * delay erases the entry, removes the badge and clears the open lock. That stored item is the only
 * link between the tap and the callback.
 */
#include "game/host/NuboLockManager.h"

#include <algorithm>
#include <array>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboLocalManager.h"
#include "game/frame/NuboSoundManager.h"
#include "game/host/LockView.h"
#include "game/host/NuboSDKManager.h"
#include "game/toolkit/NuboListIconView.h"

namespace nubo {
namespace {

// The two values of LOCK_TYPE::kind, named so that the table below can be read.
constexpr bool kVideo = true;
constexpr bool kInterstitial = false;

constexpr const char* kPetalTools = "huaban";
// The basket-decoration and venue lists: items 3 and 4 behind an interstitial, 5 a video.
constexpr std::array kDecorationLists = {
    "icon_basket_dressup_dibu",    "icon_basket_dressup_huabian",
    "icon_basket_dressup_guajian", "icon_basket_dressup_zhuangshi",
    "icon_dressup_qiang",          "icon_dressup_dimian",
    "icon_dressup_litai",          "icon_dressup_hualan",
    "icon_dressup_caidai",         "icon_dressup_zhuozi"};
// The girl's smaller lists: 3 to 5 behind an interstitial, 6 a video.
constexpr std::array kGirlLists = {"icon_dressup_girl_xiezi", "icon_dressup_girl_toushi",
                                   "icon_dressup_girl_xianglian", "icon_dressup_girl_toufa"};
constexpr const char* kDressList = "icon_dressup_girl_lianyiqun";

}  // namespace

NuboLockManager& NuboLockManager::getInstance() {
    // Filled inside the initialiser, so the table is complete before the first caller sees it and
    // is built only once.
    static NuboLockManager* manager = [] {
        auto* created = new NuboLockManager();
        created->onInitLock();
        return created;
    }();
    return *manager;
}

// Only appends, which is why reset() clears the table first: filled twice, it would hold each
// entry double and addNodeLock would put two badges on a tool.
void NuboLockManager::onInitLock() {
    locks_.push_back({kPetalTools, 2, kInterstitial});
    locks_.push_back({kPetalTools, 5, kVideo});
    // The number is the outer loop, so item 3 of all ten lists comes before item 4 of any.
    for (int num = 3; num <= 5; ++num) {
        for (const char* key : kDecorationLists) {
            locks_.push_back({key, num, num == 5 ? kVideo : kInterstitial});
        }
    }
    for (int num = 3; num <= 6; ++num) {
        for (const char* key : kGirlLists) {
            locks_.push_back({key, num, num == 6 ? kVideo : kInterstitial});
        }
    }
    for (int num = 3; num <= 9; ++num) {
        // Items 3 to 7 take an interstitial, 8 and 9 a video.
        locks_.push_back({kDressList, num, num >= 8 ? kVideo : kInterstitial});
    }
}

bool NuboLockManager::getIsLock(const std::string& key, int num) const {
    return std::any_of(locks_.begin(), locks_.end(),
                       [&](const LOCK_TYPE& lock) { return lock.matches(key, num); });
}

bool NuboLockManager::getNodeIsLock(Node* node) const {
    return node != nullptr && getIsLock(node->getName(), node->getTag());
}

void NuboLockManager::addBadge(Node* item, float y) {
    LockView* badge = LockView::create();
    const Size size = item->getContentSize();
    // In the item's own coordinates: on an icon of 100 by 200, kIconBadgeY gives (50, 80).
    badge->setPosition(size.width * kBadgeX, size.height * y);
    item->addChild(badge);
}

void NuboLockManager::addIconLock(NuboListIconView* icon) {
    if (icon == nullptr || !getIsLock(icon->getIconName(), icon->getIconNum())) {
        return;
    }
    icon->setIsLock(true);
    addBadge(icon, kIconBadgeY);
}

void NuboLockManager::addNodeLock(Node* node) {
    if (node == nullptr) {
        return;
    }
    for (const LOCK_TYPE& lock : locks_) {
        if (lock.matches(node->getName(), node->getTag())) {
            addBadge(node, kNodeBadgeY);
        }
    }
}

void NuboLockManager::onClickIconLock(NuboListIconView* icon) {
    if (icon != nullptr) {
        offerUnlock(icon, icon->getIconName(), icon->getIconNum());
    }
}

void NuboLockManager::onClickNodeLock(Node* node) {
    if (node != nullptr) {
        offerUnlock(node, node->getName(), node->getTag());
    }
}

void NuboLockManager::offerUnlock(Node* item, const std::string& key, int num) {
    // Stands when no entry matches, so such an item is offered an interstitial; if several match,
    // the last one decides.
    bool video = kInterstitial;
    for (const LOCK_TYPE& lock : locks_) {
        if (lock.matches(key, num)) {
            video = lock.kind;
        }
    }
    NuboData& data = NuboData::getInstance();
    if (video) {
        // With no video ready the tap does nothing, and an item stored earlier stays the open
        // lock.
        if (NuboSDKManager::isRewardVideoLoader()) {
            // Stored before the host is called, so that the item is in place whenever the close
            // callback comes.
            data.setOpenLock(item);
            NuboSDKManager::showRewardVideo();
        }
        return;
    }
    if (data.getInterstitialSuccess()) {
        data.setOpenLock(item);
        NuboSDKManager::showInterstial();
    }
}

void NuboLockManager::eraseLock(const std::string& key, int num) {
    // Takes out every matching entry, so an icon built later for the same item is not badged
    // again.
    std::erase_if(locks_, [&](const LOCK_TYPE& lock) { return lock.matches(key, num); });
}

void NuboLockManager::removeIconLock(NuboListIconView* icon) {
    eraseLock(icon->getIconName(), icon->getIconNum());
    icon->setIsLock(false);
    icon->removeChildByName(LockView::kViewName);
}

void NuboLockManager::removeNodeLock(Node* node) {
    eraseLock(node->getName(), node->getTag());
    node->removeChildByName(LockView::kViewName);
}

// Serves both kinds of advertisement: interstitials arrive here with complete set to true. A video
// closed early leaves the table and the badge as they are.
void NuboLockManager::onRewardVideoClose(bool complete) {
    Node* item = NuboData::getInstance().getOpenLock();
    if (item == nullptr || !complete) {
        return;
    }
    // On the item itself, so that a scene change that takes the item away also drops the unlock.
    item->runAction(Sequence::create(DelayTime::create(kUnlockDelay),
                                     CallFunc::create([] { unlockWaitingItem(); })));
}

// Runs at the end of the delay and reads the open lock afresh instead of carrying the item's
// pointer through the wait.
void NuboLockManager::unlockWaitingItem() {
    NuboData& data = NuboData::getInstance();
    Node* item = data.getOpenLock();
    if (item == nullptr) {
        return;
    }
    NuboLockManager& manager = getInstance();
    // Icons are keyed by icon name and number, other nodes by node name and tag, so the removal
    // must use the same pair that matched the entry.
    if (auto* icon = dynamic_cast<NuboListIconView*>(item)) {
        Log::print(kLogUnlocked, icon->getIconName().c_str(), icon->getIconNum());
        manager.removeIconLock(icon);
    } else {
        Log::print(kLogUnlocked, item->getName().c_str(), item->getTag());
        manager.removeNodeLock(item);
    }
    NuboEffectLayer::getInstance()->addParticle(kUnlockParticle, item);
    NuboSoundManager::getInstance().onPlayEffect(kUnlockSound);
    // Cleared last, since the steps above still use the item; from here a close callback with no
    // new tap behind it unlocks nothing.
    data.setOpenLock(nullptr);
    NuboLocalManager::getInstance().onWriteLocal();
}

void NuboLockManager::reset() {
    locks_.clear();
    onInitLock();
}

ContentNeeds NuboLockManager::contentNeeds() {
    // The badge's picture is not listed here because LockView declares it itself.
    return {"NuboLockManager", {}, {}, {kUnlockParticle}, {kUnlockSound}, {}};
}

}  // namespace nubo
