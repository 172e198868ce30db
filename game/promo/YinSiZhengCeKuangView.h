#pragma once

#include "engine/base/WeakPtr.h"
#include "engine/content/ContentNeeds.h"
#include "engine/widgets/ScrollView.h"
#include "game/frame/NuboUIView.h"

namespace nubo {

// The full-screen privacy-policy box over everything else. It shows a turning spinner and asks
// the server for the text every half second until the text is there (never more than one
// request at a time), then shows it in a vertical scroll view under the close bar. A touch that
// begins on "close" closes the box wherever it is lifted; any other touch scrolls the text.
class YinSiZhengCeKuangView : public NuboUIView {
public:
    static constexpr const char* kBgFile = "yinsizhengcekuang/yinsizhengcekuang_shu_bj.csb";
    static constexpr const char* kCloseBarFile =
        "yinsizhengcekuang/yinsizhengcekuang_shu_close.csb";
    static constexpr const char* kTextFile = "yinsizhengcekuang/yinsizhengcekuang_shu.csb";
    static constexpr const char* kSpinnerFile = "yinsizhengcekuang/video_loading.png";
    static constexpr const char* kInsetStripFile = "hei.png";
    static constexpr const char* kSpinnerName = "video_loading";
    static constexpr const char* kScrollViewName = "scroll_view";
    static constexpr const char* kCloseName = "close";
    static constexpr const char* kBarName = "tiao";
    static constexpr const char* kInfoName = "info";
    static constexpr const char* kInsetStripName = "inset_strip";
    static constexpr float kSpinnerTurnSeconds = 8;
    static constexpr float kPollInterval = 0.5f;
    static constexpr float kTextWidth = 640;
    static constexpr float kTextBottomSpace = 50;
    // The room left under the last line, as a share of the window height.
    static constexpr float kContentTailShare = 0.25f;

    static YinSiZhengCeKuangView* create() { return nubo::create<YinSiZhengCeKuangView>(); }
    // What the view loads, for checking a content pack without playing it.
    static ContentNeeds contentNeeds();

    void onEnter() override;
    void onExit() override;
    void onRun() override;
    // Moves the close bar below a notch and blackens the strip the notch covers.
    void addBuJu();
    // Shows the text when it is there; otherwise asks for it and looks again in half a second.
    void addNeiRong();
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    Node* getCloseBarNode() const { return closeBar_.get(); }

private:
    // The banner is left alone over the first-start consent dialog and the logo.
    static bool isOverGameScene();
    static int getTopInset();
    void addSpinner();
    void addScrollView(const std::string& text);
    ScrollView* getScrollView() const;

    WeakPtr<Node> closeBar_;
};

}  // namespace nubo
