#pragma once

#include <string>

namespace nubo {

// One locked item: the icon name of a list icon or the node name of a tool, the icon's item
// number or the tool's tag, and whether a rewarded video (true) or an interstitial (false)
// unlocks it.
struct LOCK_TYPE {
    std::string key;
    int num = 0;
    bool kind = false;

    bool matches(const std::string& itemKey, int itemNum) const {
        return key == itemKey && num == itemNum;
    }
};

}  // namespace nubo
