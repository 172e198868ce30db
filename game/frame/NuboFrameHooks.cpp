/*
 * Builds the registered pop-ups on request, with one shared helper that checks the factory and
 * names the hook in the log.
 */
#include "game/frame/NuboFrameHooks.h"

#include "engine/base/Log.h"

namespace nubo {

NuboFrameHooks& NuboFrameHooks::getInstance() {
    static NuboFrameHooks* hooks = new NuboFrameHooks();
    return *hooks;
}

Node* NuboFrameHooks::create(const Factory& factory, const char* hook) {
    if (!factory) {
        Log::print(kMissingHookLog, hook);
        return nullptr;
    }
    // Runs anew on each call, since nothing is cached; a null from the factory itself is passed on
    // without a log line.
    return factory();
}

Node* NuboFrameHooks::createConsentView() const {
    return create(consentView_, kConsentViewHook);
}

Node* NuboFrameHooks::createExitDialog() const {
    return create(exitDialog_, kExitDialogHook);
}

Node* NuboFrameHooks::createMoreGamesButton() const {
    return create(moreGamesButton_, kMoreGamesButtonHook);
}

Node* NuboFrameHooks::createScreenshotView() const {
    return create(screenshotView_, kScreenshotViewHook);
}

}  // namespace nubo
