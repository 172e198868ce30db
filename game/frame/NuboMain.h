#pragma once

#include <array>

#include "engine/content/ContentNeeds.h"

namespace nubo {

// Builds the one scene of the run with its five layers and the two banner sprites, after the
// search paths are set and the saved progress is read.
class NuboMain {
public:
    static constexpr const char* kBannerBgFile = "hei.png";
    static constexpr const char* kAdsLabelFile = "ads.png";
    // Where bare file names are looked for, under the content root.
    static constexpr std::array<const char*, 3> kSearchPaths = {"common", "sound", "particle"};
    // Adds kSearchPaths to the file lookup.
    static void addSearchPaths();
    // What it loads from the content pack, for the content checker.
    static ContentNeeds contentNeeds();

    void onRun();

private:
    void addBannerSprites();
};

}  // namespace nubo
