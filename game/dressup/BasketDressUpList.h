#pragma once

#include <span>
#include <string>

#include "engine/math/Vec2.h"
#include "game/dressup/BASKET_DRESS_UP_LIST.h"

namespace nubo {

class NuboData;
class NuboListIconView;
class SaveFaceView;

// One list of basket decoration: the shelf tool that opens it, its icons' pictures and lock
// key, the choice it writes and what the clear icon writes, and the compositor operation that
// shows the choice.
struct BasketDressUpList {
    using Operation = void (SaveFaceView::*)(bool, NuboListIconView*, Vec2);

    BASKET_DRESS_UP_LIST list;
    const char* toolName;
    const char* iconPrefix;
    const char* lockKey;
    void (NuboData::*choose)(int);
    int clearValue;
    Operation show;

    static constexpr int kItemCount = 8;
    // Items up to this one carry the lock key; the rest are always available.
    static constexpr int kLockedUpTo = 5;

    // The four lists in value order.
    static std::span<const BasketDressUpList> all();
    // nullptr for a value that is no list.
    static const BasketDressUpList* find(int list);
    static const BasketDressUpList* findByTool(const std::string& toolName);
};

}  // namespace nubo
