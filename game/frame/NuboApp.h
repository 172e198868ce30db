#pragma once

#include "game/frame/NuboLocalManager.h"

namespace nubo {

// The application object the platform calls when the app has launched, goes to the background
// and comes back.
class NuboApp {
public:
    struct ContextAttributes {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
        int multisamplingCount = 0;
    };

    static constexpr const char* kConsentKey = NuboLocalManager::kYinSiAgreeKey;
    static constexpr const char* kViewTitle = "My Game";

    ContextAttributes getContextAttributes() const { return {}; }
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
};

}  // namespace nubo
