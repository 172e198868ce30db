/*
 * Follows a screenshot from the tap on the pop-up to the picture file and the requests to the
 * host. The fixture scripts the host's answers, fills the main layer with one flat colour and
 * opens the pop-up through the frame's hook; tests then read the written picture back by pixel. A
 * picture can only be saved once the host has named a usable path, and requests reach the host
 * after a delay, so tests advance the stage before they look for them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/host/HostCalls.h"
#include "engine/render/Image.h"
#include "engine/widgets/ColorRect.h"
#include "game/dressup/NuboPrintScreenManager.h"
#include "game/dressup/PrintScreenView.h"
#include "game/frame/NuboButtonLayer.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboEffectLayer.h"
#include "game/frame/NuboFrameHooks.h"
#include "game/frame/NuboMainLayer.h"
#include "game/frame/NuboScreenManager.h"
#include "game/frame/NuboUiLayer.h"
#include "game/host/NuboSDKManager.h"
#include "support/CaseNames.h"
#include "support/LogLines.h"
#include "tests/game/dressup/DressSceneStage.h"

namespace nubo::test {
namespace {

constexpr Color3B kRed{255, 0, 0};
constexpr Color3B kGreen{0, 200, 0};
constexpr Color3B kBlue{0, 0, 255};
constexpr Color3B kYellow{255, 255, 0};
constexpr int kBannerHeight = 100;
constexpr Size kWindow{720, 1280};

class PrintScreenTest : public testing::Test {
protected:
    // The stage member is already built when this body runs, so these answers are registered after
    // whatever it put in place. The path method is left out here: answerPath adds it, and one of
    // the bad path cases depends on its absence.
    PrintScreenTest() {
        HostCalls& host = HostCalls::getInstance();
        host.registerMethod(NuboSDKManager::kBridgeClass, "getBannerHeight",
                            NuboSDKManager::kStringResultSignature,
                            [](const auto&) { return std::to_string(kBannerHeight); });
        for (const char* method :
             {NuboPrintScreenManager::kSaveMethod, NuboPrintScreenManager::kEmailMethod}) {
            host.registerMethod(NuboSDKManager::kBridgeClass, method,
                                NuboSDKManager::kVoidSignature,
                                [](const auto&) { return std::string(); });
        }
    }

    // The host names this file for the picture.
    void answerPath(const std::string& path) const {
        // The lambda holds its own copy of the path, so the answer outlives the caller's string.
        // Registering again replaces the earlier answer, which the bad path test uses to recover.
        HostCalls::getInstance().registerMethod(
            NuboSDKManager::kBridgeClass, NuboPrintScreenManager::kPathMethod,
            NuboSDKManager::kStringResultSignature, [path](const auto&) { return path; });
    }
    std::string picture() const { return stage.folder() + "/shot.png"; }

    // A scene of one colour in the main layer, filling the window or its given size from the
    // top, lifted above a banner.
    void showScene(Color3B colour, Size size = kWindow) const {
        NuboMainLayer* main = NuboMainLayer::getInstance();
        main->removeAllChildren();
        ColorRect* scene = ColorRect::create(colour, size);
        // Positions count from the bottom, so a scene 640 high is placed at 1280 - 640 = 640 and
        // covers the upper half of the window, while a full one is placed at 0.
        scene->setPosition(0, kWindow.height - size.height);
        main->addUINode(scene);
        // As in the show, where the banner is up.
        NuboScreenManager::getInstance().CurrentScene = CS_SHOW;
        NuboData::getInstance().setBannerVisible(true);
        NuboSDKManager::changeBanner();
        // Proves that the layer really is shifted, since the picture tests would otherwise pass
        // without having to undo the lift. A failed assertion here ends this helper but not the
        // calling test.
        ASSERT_GE(main->getPositionY(), kBannerHeight);
    }
    // The square reaches 100 to the right and up from its position: placed at (100, 600), it has
    // its middle at (150, 650), which is where the tests look.
    static void addSquare(Node* layer, Color3B colour, Vec2 at) {
        ColorRect* square = ColorRect::create(colour, {100, 100});
        square->setPosition(at);
        layer->addChild(square);
    }

    // The bar's save button: the pop-up on the pop-up layer, the banner hidden.
    PrintScreenView* openPopup() {
        // The hook hands out a plain node, so the cast at the end gives null if it ever makes
        // another type of view.
        Node* popup = NuboFrameHooks::getInstance().createScreenshotView();
        NuboUiLayer::getInstance()->addHideBannerUI(popup);
        stage.step();
        return dynamic_cast<PrintScreenView*>(popup);
    }
    void tapButton(PrintScreenView* popup, const char* name) {
        stage.tapNode(popup->getUINode()->getChildByName(name));
    }
    // Keeps the order of the calls and leaves out other host traffic, such as the banner's.
    std::vector<std::string> hostRequests() const {
        std::vector<std::string> names;
        for (const HostCallRecord& call : HostCalls::getInstance().calls()) {
            if (call.name == NuboPrintScreenManager::kSaveMethod ||
                call.name == NuboPrintScreenManager::kEmailMethod) {
                names.push_back(call.name);
            }
        }
        return names;
    }
    // Null means that no file was written, which tests tell apart from a file with the wrong
    // contents.
    RefPtr<Image> savedImage() const {
        return std::filesystem::exists(picture()) ? create<Image>(picture()) : nullptr;
    }
    // Whether the picture's point (x, y from the bottom left, as the scene places it) shows
    // the colour.
    static bool shows(const Image& image, Vec2 at, Color3B colour) {
        // Image rows count from the top. In a picture 1280 high, y = 0 reads row 1279 and y = 1275
        // reads row 4. The comparison asks for full alpha, so a transparent point matches no
        // colour.
        Color4B pixel =
            image.pixelAt(static_cast<int>(at.x), image.height() - 1 - static_cast<int>(at.y));
        return pixel == Color4B(colour, 255);
    }

    DressSceneStage stage{CS_NONE};
};

// The red shot comes first, so any of its pixels left in the green photo would be counted as
// wrong.
TEST_F(PrintScreenTest, PhotoWithTheBannerUpShowsTheWholeSceneAndNothingOfTheShotBefore) {
    showScene(kRed);
    NuboPrintScreenManager::getInstance().printScreen();
    showScene(kGreen);
    answerPath(picture());
    PrintScreenView* popup = openPopup();
    tapButton(popup, PrintScreenView::kPhotoName);

    RefPtr<Image> image = savedImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width(), 720);
    ASSERT_EQ(image->height(), 1280);
    // Counts over a grid of 128 rows by 18 columns, 2304 points, so that a bad photo gives one
    // failure with a total instead of thousands.
    int wrong = 0;
    for (int y = 0; y < 1280; y += 10) {
        for (int x = 0; x < 720; x += 40) {
            wrong += !shows(*image, {static_cast<float>(x), static_cast<float>(y)}, kGreen);
        }
    }
    EXPECT_EQ(wrong, 0);
    // The edges are checked apart because a photo still shifted by the banner would go wrong there
    // first.
    EXPECT_TRUE(shows(*image, {360, 5}, kGreen)) << "bottom edge";
    EXPECT_TRUE(shows(*image, {360, 1275}, kGreen)) << "top edge";
}

// The green scene covers y from 640 to 1280, so the three heights probed lie below it. Alpha 0
// there rules out both the red of the earlier shot and any fill colour.
TEST_F(PrintScreenTest, WhereTheSceneLeavesTheWindowEmptyThePhotoIsTransparent) {
    showScene(kRed);
    NuboPrintScreenManager::getInstance().printScreen();
    showScene(kGreen, {720, 640});
    answerPath(picture());
    tapButton(openPopup(), PrintScreenView::kPhotoName);

    RefPtr<Image> image = savedImage();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(shows(*image, {360, 1000}, kGreen));
    for (float y : {5.0f, 320.0f, 630.0f}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(image->pixelAt(360, image->height() - 1 - static_cast<int>(y)).a, 0);
    }
}

// The blue square must be in the photo and both yellow ones must not; where a layer is left out,
// the green scene shows through. The screenshot pop-up shares its layer with the blue square, so
// leaving out the whole layer would not pass.
TEST_F(PrintScreenTest, PhotoHoldsThePopUpsButNotTheBarTheEffectsOrItself) {
    showScene(kGreen);
    addSquare(NuboUiLayer::getInstance(), kBlue, {100, 600});
    addSquare(NuboButtonLayer::getInstance(), kYellow, {400, 600});
    addSquare(NuboEffectLayer::getInstance(), kYellow, {400, 900});
    answerPath(picture());
    PrintScreenView* popup = openPopup();
    EXPECT_FALSE(NuboEffectLayer::getInstance()->isVisible());
    tapButton(popup, PrintScreenView::kPhotoName);

    RefPtr<Image> image = savedImage();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(shows(*image, {150, 650}, kBlue)) << "pop-up layer";
    EXPECT_TRUE(shows(*image, {450, 650}, kGreen)) << "button bar";
    EXPECT_TRUE(shows(*image, {450, 950}, kGreen)) << "effect layer";
    // The pop-up's dim backdrop covers the window; a photo of itself would be dimmed.
    EXPECT_TRUE(shows(*image, {600, 100}, kGreen)) << "the screenshot pop-up";
}

// Both taps fall within the host delay, so no request has gone out yet although the file is
// already written. After the delay both arrive in the order of the taps, and the unchanged log
// count shows that the email reused the first file.
TEST_F(PrintScreenTest, PhotoThenEmailWritesOnceAndAsksTheHostTwiceInThatOrder) {
    showScene(kGreen);
    answerPath(picture());
    PrintScreenView* popup = openPopup();
    tapButton(popup, PrintScreenView::kPhotoName);
    tapButton(popup, PrintScreenView::kEmailName);
    EXPECT_EQ(logLinesWith("screenshot: written to"), 1);
    EXPECT_TRUE(hostRequests().empty());

    // The extra 0.1 carries the clock past the delay instead of stopping exactly on it.
    stage.advance(NuboPrintScreenManager::kHostDelay + 0.1f);
    EXPECT_EQ(hostRequests(), (std::vector<std::string>{NuboPrintScreenManager::kSaveMethod,
                                                        NuboPrintScreenManager::kEmailMethod}));
    EXPECT_EQ(logLinesWith("screenshot: written to"), 1);
    EXPECT_NE(popup->getParent(), nullptr) << "the pop-up stays open";
}

TEST_F(PrintScreenTest, CloseTakesThePopUpAwayAndShowsTheEffectsAndTheBannerAgain) {
    showScene(kGreen);
    PrintScreenView* popup = openPopup();
    // Holds the pop-up through its removal, so that its parent can still be read after the layer
    // lets go of it.
    RefPtr<PrintScreenView> keep(popup);
    EXPECT_FALSE(NuboData::getInstance().getBannerVisible());
    tapButton(popup, PrintScreenView::kCloseName);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(NuboEffectLayer::getInstance()->isVisible());
    EXPECT_TRUE(HostCalls::getInstance().wasCalled("showBanner"));
}

struct BadPathCase {
    std::string label;
    // Without an answer the host has no such method.
    bool answered;
    std::string path;
    // Part of the log line that the failed tap must write exactly once.
    const char* log;
};

class PrintScreenBadPathTest : public PrintScreenTest,
                               public testing::WithParamInterface<BadPathCase> {};

TEST_P(PrintScreenBadPathTest, NothingUnwrittenIsOfferedAndALaterTapTriesAgain) {
    showScene(kGreen);
    if (GetParam().answered) {
        answerPath(GetParam().path);
    }
    PrintScreenView* popup = openPopup();
    tapButton(popup, PrintScreenView::kPhotoName);
    // Waits out the delay before checking, since an empty list right after the tap would only show
    // that it was too early for a request.
    stage.advance(NuboPrintScreenManager::kHostDelay + 0.1f);
    EXPECT_TRUE(hostRequests().empty());
    EXPECT_FALSE(NuboPrintScreenManager::getInstance().getIsSaved());
    EXPECT_EQ(logLinesWith(GetParam().log), 1);

    // The same pop-up is tapped again with a good path. Exactly one request proves that the failed
    // tap neither blocked the next one nor left a request of its own waiting.
    answerPath(picture());
    tapButton(popup, PrintScreenView::kPhotoName);
    stage.advance(NuboPrintScreenManager::kHostDelay + 0.1f);
    EXPECT_EQ(hostRequests(), std::vector<std::string>{NuboPrintScreenManager::kSaveMethod});
    EXPECT_NE(savedImage(), nullptr);
}

// Each case stops at a different point: no path, a path that is not absolute, a write that fails,
// and a host that cannot be asked. The path of the last case goes unused because answered is
// false.
INSTANTIATE_TEST_SUITE_P(
    Paths, PrintScreenBadPathTest,
    testing::Values(BadPathCase{"empty path", true, "", "the host named no picture file"},
                    BadPathCase{"relative path", true, "photos/shot.png", "is not absolute"},
                    BadPathCase{"folder that does not exist", true, "/nonexistent-nubo/shot.png",
                                "failed, the host is not asked"},
                    BadPathCase{"host without the method", false, "", "NuboBridge.getSDPictures"}),
    [](const auto& info) { return caseName(info.param.label); });

}  // namespace
}  // namespace nubo::test
