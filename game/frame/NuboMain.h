#pragma once

namespace nubo {

// Builds the one scene of the run with its five layers and the two banner sprites, after the
// search paths are set and the saved progress is read.
class NuboMain {
public:
    static constexpr const char* kBannerBgFile = "hei.png";
    static constexpr const char* kAdsLabelFile = "ads.png";

    void onRun();

private:
    void addBannerSprites();
};

}  // namespace nubo
