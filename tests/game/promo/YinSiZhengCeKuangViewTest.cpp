/*
 * Checks the policy box from opening to closing: waiting for its text, scrolling it, the layout
 * under a notch and the banner calls. The box is opened through the SDK manager's entry point and
 * then found among the running scene's children. Where the text is already set in the policy
 * manager, the box shows it at once; otherwise it spins and polls a local server whose behaviour
 * the test switches while it runs. The text, the safe area and the current scene are shared state,
 * so tests set them before they open the box.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/LoopbackHttpServer.h"
#include "engine/base/Log.h"
#include "engine/host/HostCalls.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "game/frame/NuboScreenManager.h"
#include "game/host/NuboSDKManager.h"
#include "game/promo/NuboServerConfig.h"
#include "game/promo/YinSiZhengCeKuangView.h"
#include "game/promo/YinSiZhengCeManager.h"
#include "support/FrontDoorStage.h"

namespace nubo {
namespace {

using Box = YinSiZhengCeKuangView;

// Takes the scene's last child, since the newest node is expected on top. Gives null when that
// child is not a policy box.
Box* openBox() {
    NuboSDKManager::onYinSiZhengCe();
    const std::vector<Node*>& children = Director::getInstance().getRunningScene()->getChildren();
    return children.empty() ? nullptr : dynamic_cast<Box*>(children.back());
}

// Looks through all children of the scene, so null means the box is closed. After a close, compare
// only this result and do not touch the old box pointer.
Box* findBox() {
    for (Node* child : Director::getInstance().getRunningScene()->getChildren()) {
        if (auto* box = dynamic_cast<Box*>(child)) {
            return box;
        }
    }
    return nullptr;
}

// Null while the box still waits for its text, which makes this the sign that the text has
// arrived.
ScrollView* scrollOf(Box* box) {
    return dynamic_cast<ScrollView*>(box->getChildByName(Box::kScrollViewName));
}

Node* closeOf(Box* box) {
    return box->getCloseBarNode()->getChildByName(Box::kCloseName);
}

// The policy the sample server hands out, Chinese part included.
std::string samplePolicyHtml() {
    // Needs the sample file to exist and to hold a string at data.p_content, as the lookups below
    // are not checked.
    std::ifstream file(std::string(NUBO_SERVER_DATA_DIR) + "/protocal_p_type1.json");
    std::stringstream body;
    body << file.rdbuf();
    rapidjson::Document document;
    document.Parse(body.str().c_str());
    // The characters belong to the document, so they are copied into the returned string before
    // the document goes away.
    return document["data"]["p_content"].GetString();
}

// A policy server that can hang, fail or answer, switched while it runs.
class PolicyServer {
public:
    enum Mode { Hang, Fail, Answer };

    // The handler runs apart from the test's thread and holds this, so the object must not move
    // while the server runs. The base address is passed on only after the start.
    PolicyServer() {
        server_.routes().Get(
            "/port/api/protocal", [this](const httplib::Request&, httplib::Response& res) {
                // Counted before the wait, so a test sees a request that is still hanging.
                ++requests_;
                // The wait looks at the mode every 5 milliseconds, so a switch frees a hanging
                // request quickly. After five seconds it gives up in any case.
                auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (mode_ == Hang && std::chrono::steady_clock::now() < giveUp) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                // The mode is read again after the wait, so a hanging request ends the way the new
                // mode says. One that ran out of time gets 503, with the same body as a good
                // answer.
                res.status = mode_ == Answer ? 200 : 503;
                res.set_content(R"({"data":{"p_content":"<p>第一条</p><p>Second&nbsp;line</p>"}})",
                                "application/json");
            });
        EXPECT_TRUE(server_.start());
        NuboServerConfig::getInstance().configure(server_.baseUrl());
    }
    ~PolicyServer() {
        // Must come before stop, so that a handler still waiting in Hang leaves its loop instead
        // of holding up the shutdown.
        mode_ = Fail;
        server_.stop();
        NuboServerConfig::getInstance().configure(std::nullopt);
    }

    void setMode(Mode mode) { mode_ = mode; }
    int requests() const { return requests_; }

private:
    // Atomic because the test writes it while a handler reads it.
    std::atomic<Mode> mode_ = Hang;
    std::atomic<int> requests_ = 0;
    // Declared last and so destroyed first, while the two values its handler uses still exist.
    LoopbackHttpServer server_;
};

TEST(PolicyBox, SpinsAndPollsWithOneRequestAtATimeUntilTheTextComes) {
    test::FrontDoorStage stage;
    PolicyServer server;
    Box* box = openBox();
    ASSERT_NE(box, nullptr);
    // Lets the wait further down notice a destroyed box before it follows the plain pointer.
    WeakPtr<Box> weakBox(box);

    // A server that never answers gets one request, not one every half second.
    ASSERT_TRUE(stage.runUntil([&] { return server.requests() == 1; }));
    // Three seconds would hold six polls of half a second, so a count that stays at 1 shows that a
    // pending request holds back the next.
    stage.advance(3);
    EXPECT_EQ(server.requests(), 1);
    EXPECT_NE(box->getChildByName(Box::kSpinnerName), nullptr);
    EXPECT_EQ(scrollOf(box), nullptr);

    // A server that fails keeps the spinner and is asked again after each failure.
    server.setMode(PolicyServer::Fail);
    // The first of the three is the request that was hanging, so two more must have been sent
    // after failures.
    ASSERT_TRUE(stage.runUntil([&] { return server.requests() >= 3; }));
    EXPECT_TRUE(Log::contains("http fail: "));
    EXPECT_NE(box->getChildByName(Box::kSpinnerName), nullptr);

    server.setMode(PolicyServer::Answer);
    ASSERT_TRUE(stage.runUntil([&] { return weakBox.get() && scrollOf(box) != nullptr; }));
    EXPECT_EQ(box->getChildByName(Box::kSpinnerName), nullptr);
    auto* info = dynamic_cast<Label*>(box->getUINode()->getChildByName(Box::kInfoName));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getString(), "第一条\nSecond line\n");
    int asked = server.requests();
    stage.advance(2);
    EXPECT_EQ(server.requests(), asked) << "polling ends with the text";
}

TEST(PolicyBox, ALongChinesePolicyShowsFromItsTopAndScrolls) {
    test::FrontDoorStage stage;
    // With the text in place before the box opens, no spinner appears and no request starts.
    YinSiZhengCeManager::getInstance()->decodeNeiRong(samplePolicyHtml());
    Box* box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getChildByName(Box::kSpinnerName), nullptr) << "text there: no waiting";
    EXPECT_FALSE(YinSiZhengCeManager::getInstance()->getIsRequesting());
    ScrollView* scroll = scrollOf(box);
    ASSERT_NE(scroll, nullptr);
    // The text must be at least 300 taller than its window, or the drag below would have no room
    // to prove anything.
    EXPECT_GT(scroll->getContentSize().height, scroll->getViewSize().height + 300);
    // Heights grow upwards, so the smallest offset shows the top of the text, and moving on
    // through it raises the offset.
    EXPECT_EQ(scroll->getContentOffset().y, scroll->minContainerOffset().y);

    // The first line sits just under the close bar.
    auto* info = dynamic_cast<Label*>(box->getUINode()->getChildByName(Box::kInfoName));
    ASSERT_NE(info, nullptr);
    float textTop = info->convertToWorldSpace({0, info->getContentSize().height}).y;
    // The bar hangs from the top of the 1280 high stage, and its height counts after scaling.
    float barBottom =
        1280 - box->getCloseBarNode()->getChildByName(Box::kBarName)->getContentSize().height *
                   box->getCloseBarNode()->getScaleY();
    EXPECT_LE(textTop, barBottom + 1);
    EXPECT_GT(textTop, barBottom - 60);

    // The finger moves up by 600, but only 300 of scrolling is asked for, which leaves slack for
    // how the drag is taken up.
    stage.drag({360, 300}, {360, 900}, 20);
    stage.step();
    EXPECT_GT(scroll->getContentOffset().y, scroll->minContainerOffset().y + 300);
    EXPECT_EQ(findBox(), box) << "a drag on the text never closes the box";
}

TEST(PolicyBox, ClosesOnlyForATouchThatBeginsOnClose) {
    test::FrontDoorStage stage;
    YinSiZhengCeManager::getInstance()->decodeNeiRong("<p>text</p>");
    Box* box = openBox();
    // Worked out while the box is open, because the second round below closes it.
    Vec2 close = test::FrontDoorStage::centreOf(closeOf(box));

    // Ending on the close button is not enough. The second round turns the touch around and must
    // close the box even though the finger leaves the button.
    stage.press({360, 500});
    stage.release(close);
    EXPECT_EQ(findBox(), box);

    stage.press(close);
    stage.release({360, 500});
    EXPECT_EQ(findBox(), nullptr);
}

struct InsetCase {
    const char* name;
    float safeTop;
};

class PolicyBoxInset : public ::testing::TestWithParam<InsetCase> {};

TEST_P(PolicyBoxInset, CloseBarMovesBelowTheNotchOverABlackStrip) {
    test::FrontDoorStage stage;
    float inset = GetParam().safeTop;
    // Set before opening, so the box is laid out with it. An inset of 64 leaves a safe height of
    // 1216.
    Director::getInstance().setSafeAreaRect(Rect(0, 0, 720, 1280 - inset));
    YinSiZhengCeManager::getInstance()->decodeNeiRong("<p>text</p>");
    Box* box = openBox();
    Node* bar = box->getCloseBarNode()->getChildByName(Box::kBarName);
    // The bounding box is in the parent's coordinates, so the parent has to convert the bar's top
    // edge to the screen.
    float barTop = bar->getParent()
                       ->convertToWorldSpace(
                           {0, bar->getBoundingBox().origin.y + bar->getBoundingBox().size.height})
                       .y;
    EXPECT_NEAR(barTop, 1280 - inset, 0.5f);
    Node* strip = box->getChildByName(Box::kInsetStripName);
    ASSERT_NE(strip, nullptr);
    EXPECT_NEAR(strip->getBoundingBox().size.height, inset, 0.01f);
    // The text window gets what is left below the bar. The scaled bar height is cut to a whole
    // number, so 90.6 would count as 90.
    EXPECT_NEAR(
        scrollOf(box)->getViewSize().height,
        1280 - inset -
            static_cast<int>(bar->getContentSize().height * box->getCloseBarNode()->getScaleY()),
        0.01f);
}

INSTANTIATE_TEST_SUITE_P(PolicyBox, PolicyBoxInset,
                         ::testing::Values(InsetCase{"no_notch", 0}, InsetCase{"notch", 64}),
                         [](const auto& info) { return std::string(info.param.name); });

// One flag covers both directions: a banner hidden on opening must be shown again on closing, and
// one left alone must stay so.
struct BannerCase {
    const char* name;
    CURRENTSCENE scene;
    bool bannerTouched;
};

class PolicyBoxBanner : public ::testing::TestWithParam<BannerCase> {};

TEST_P(PolicyBoxBanner, HidesTheBannerOnlyOverAGameScene) {
    test::FrontDoorStage stage;
    NuboScreenManager::getInstance().CurrentScene = GetParam().scene;
    YinSiZhengCeManager::getInstance()->decodeNeiRong("<p>text</p>");
    // Drops calls from the launch, so only opening and closing the box can count.
    HostCalls::getInstance().clearCalls();
    Box* box = openBox();
    EXPECT_EQ(HostCalls::getInstance().wasCalled("hideBanner"), GetParam().bannerTouched);
    stage.press(test::FrontDoorStage::centreOf(closeOf(box)));
    stage.release({360, 500});
    EXPECT_EQ(HostCalls::getInstance().wasCalled("showBanner"), GetParam().bannerTouched);
}

INSTANTIATE_TEST_SUITE_P(PolicyBox, PolicyBoxBanner,
                         ::testing::Values(BannerCase{"over_consent", CS_NONE, false},
                                           BannerCase{"over_logo", CS_LOGO, false},
                                           BannerCase{"over_spa", CS_MASK, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nubo
