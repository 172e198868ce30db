#pragma once

#include <cstdint>

#include "engine/content/ContentNeeds.h"
#include "game/frame/CURRENTSCENE.h"

namespace nubo {

class Node;
struct NuboSceneRow;

// Switches the one scene view in the main layer, at once or behind the loading cover, and
// offers the scale operations that fit the 680 x 1024 design screen to the window.
class NuboScreenManager {
public:
    static constexpr float kDesignWidth = 680;
    static constexpr float kDesignHeight = 1024;
    static constexpr int kLoadingViewZOrder = 200;
    static constexpr float kLoadingStepDelay = 0.3f;
    static constexpr float kLoadingClearDelay = 0.2f;
    static constexpr const char* kNoViewLog = "screen: no view registered for %s, nothing built";

    static NuboScreenManager& getInstance();

    // The current scene; callers read it directly.
    std::int32_t CurrentScene = CS_NONE;

    void changeScene(CURRENTSCENE scene, bool withLoading);
    // Builds the view of the stored current scene.
    void loadingCallBack();

    float getScreenBigScale(float w, float h) const;
    float getScreenSmallScale(float w, float h) const;
    float getScreenBigScale680_1024() const {
        return getScreenBigScale(kDesignWidth, kDesignHeight);
    }
    float getScreenSmallScale680_1024() const {
        return getScreenSmallScale(kDesignWidth, kDesignHeight);
    }
    float getScreenFullScaleX(float w) const;
    float getScreenFullScaleY(float h) const;
    float getScreenFullScaleX680_1024() const { return getScreenFullScaleX(kDesignWidth); }
    float getScreenFullScaleY680_1024() const { return getScreenFullScaleY(kDesignHeight); }
    float getScreenNodeScaleX(Node* node) const;
    float getScreenNodeScaleY(Node* node) const;
    // True when every ancestor is visible; the node's own visibility is not looked at.
    bool getScreenNodeVisible(Node* node) const;

    // Back to a fresh launch; for tests.
    void reset() { CurrentScene = CS_NONE; }

private:
    NuboScreenManager() = default;

    void clearForSwitch();
    void runLoadingSequence();
    void leaveCurrentScene();
    void doSceneExtras(const NuboSceneRow& row);
    Node* createSceneView(const NuboSceneRow& row);
    // Decodes the pictures a view loads, and those of its layouts, side by side, so that
    // building it waits for the slowest of them rather than for each in turn.
    static void preloadPictures(const ContentNeeds& needs);
};

}  // namespace nubo
