#pragma once

#include "engine/content/ContentNeeds.h"
#include "game/frame/NuboBaseView.h"

namespace nubo {

// The screenshot pop-up of the button bar's save button: the scene is photographed with a
// shutter sound and shown in a frame, with buttons to save the picture to the photos, to send it
// by e-mail and to close. While it is open it takes every touch and the effects are hidden.
class PrintScreenView : public NuboBaseView {
public:
    static constexpr const char* kLayoutFile = "printscreen/printscreen.csb";
    static constexpr const char* kBackdropFile = "printscreen/printscreen_alpha_bg.png";
    static constexpr const char* kShutterSound = "xiangji.mp3";
    static constexpr const char* kFrameName = "png";
    static constexpr const char* kCoreName = "core";
    static constexpr const char* kCloseName = "close";
    static constexpr const char* kEmailName = "email";
    static constexpr const char* kPhotoName = "photo";
    // Ahead of the scene's views, the lists and the effect layer.
    static constexpr int kTouchPriority = -4;

    static PrintScreenView* create() { return nubo::create<PrintScreenView>(); }
    static ContentNeeds contentNeeds();

    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

private:
    // Puts the shot into the frame, shrunk from the window's size to the core area's.
    void addShot(Node* ui);
    // The buttons keep their shape on a layout stretched unevenly to the window.
    static void keepButtonsUndistorted(Node* ui);
};

}  // namespace nubo
