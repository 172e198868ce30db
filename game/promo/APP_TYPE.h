#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

namespace nubo {

// One promoted app as the maker's server lists it. Copied by value. The icon is set once its
// download succeeds and is never replaced; a body that does not decode still counts as the
// icon (an empty one, hasIcon without a texture), so it is not downloaded again.
struct APP_TYPE {
    int appId = 0;
    std::string appName;
    // The store link handed to the host; the text after its first "=" is the package identifier.
    std::string appLink;
    std::string appImage;
    std::string acImage2;
    std::string acImage1;
    RefPtr<Texture> icon;
    bool hasIcon = false;
    bool isRecommend = false;

    // Two records are the same app when they lead to the same store page.
    bool operator==(const APP_TYPE& other) const { return appLink == other.appLink; }
};

}  // namespace nubo
