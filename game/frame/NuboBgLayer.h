#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/Event.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Layer.h"

namespace nubo {

// The bottom layer; owns the back key, which opens the exit dialog once.
class NuboBgLayer : public Layer {
public:
    static constexpr const char* kExitDialogName = "tuichu_view";

    static NuboBgLayer* getInstance();

    void onEnter() override;
    void onExit() override;
    void onKeyReleased(KeyCode keyCode, Event* event);

private:
    RefPtr<EventListenerKeyboard> keyListener_;
};

}  // namespace nubo
