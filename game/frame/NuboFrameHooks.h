#pragma once

#include <functional>
#include <utility>

namespace nubo {

class Node;

// The pop-ups the frame shows but does not own: their subsystems register a factory before
// launch and the frame places what it builds. A factory nobody registered logs one line and
// gives nullptr, so the frame goes on without the pop-up.
class NuboFrameHooks {
public:
    using Factory = std::function<Node*()>;

    static constexpr const char* kMissingHookLog = "frame: no %s registered, nothing shown";
    static constexpr const char* kConsentViewHook = "consent view";
    static constexpr const char* kExitDialogHook = "exit dialog";
    static constexpr const char* kMoreGamesButtonHook = "more-games button";
    static constexpr const char* kScreenshotViewHook = "screenshot view";

    static NuboFrameHooks& getInstance();

    // Start-up without consent puts this view into the main layer.
    void setConsentView(Factory factory) { consentView_ = std::move(factory); }
    Node* createConsentView() const;
    // The back key adds this dialog to the running scene.
    void setExitDialog(Factory factory) { exitDialog_ = std::move(factory); }
    Node* createExitDialog() const;
    // The button bar adds this button to itself and folds it with its column.
    void setMoreGamesButton(Factory factory) { moreGamesButton_ = std::move(factory); }
    Node* createMoreGamesButton() const;
    // The bar's save button puts this view on the pop-up layer with the banner hidden.
    void setScreenshotView(Factory factory) { screenshotView_ = std::move(factory); }
    Node* createScreenshotView() const;

    // No hooks, as before registration; for tests.
    void reset() { *this = NuboFrameHooks(); }

private:
    NuboFrameHooks() = default;

    static Node* create(const Factory& factory, const char* hook);

    Factory consentView_;
    Factory exitDialog_;
    Factory moreGamesButton_;
    Factory screenshotView_;
};

}  // namespace nubo
