#pragma once

#include "engine/content/ContentNeeds.h"
#include "engine/scene/Sprite.h"
#include "game/toolkit/NuboListIconView.h"

namespace nubo {

// The badge on a locked icon or tool: an empty sprite holding the lock picture at its origin,
// so that the picture is centred where the badge is placed. Neither is scaled.
class LockView : public Sprite {
public:
    static constexpr const char* kViewName = NuboListIconView::kLockBadgeName;
    static constexpr const char* kLockName = "lock";
    static constexpr const char* kLockFile = "lock_ad.png";

    static LockView* create() { return nubo::create<LockView>(); }
    static ContentNeeds contentNeeds();

    bool init() override;
    // Puts the picture on afresh, for a cell that the list shows again after scrolling.
    void changeLockPng();

private:
    void addLockPng();
};

}  // namespace nubo
