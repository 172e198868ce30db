/*
 * Builds a running game scene and a local HTTP server that plays the app-list service for the
 * promotion tests. A test fills the lists, then startServer turns them into JSON bodies and points
 * NuboServerConfig at the server; fetchLists makes AppManager request them, and stepUntil runs
 * frames until the replies are in. Icon requests are answered from one picture held in memory,
 * refused while icons are held back, or given undecodable bytes.
 */
#include "PromoStage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "game/frame/NuboMain.h"
#include "game/promo/AppManager.h"
#include "game/promo/MoreGamesView.h"
#include "game/promo/NuboServerConfig.h"
#include "game/promo/PromoViews.h"

namespace nubo::test {
namespace {

constexpr const char* kIconFile = NUBO_SERVER_DATA_DIR "/icons/cakeshop.png";

// A missing file gives an empty string, which startServer turns into a test failure. Binary mode
// keeps the PNG bytes unchanged on platforms that translate line ends.
std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Icon files are named by position in the lists, so names may hold any characters.
std::string iconName(const std::string& type, std::size_t index) {
    // Type 5 and index 2 give t5_2. Letters, digits and underscores are what the icon route
    // matches, and the _broken suffix fits it too.
    return "t" + type + "_" + std::to_string(index);
}

// True for an empty list, so a list with no apps left does not hold up fetchListsAndIcons.
bool allIconsIn(const std::vector<APP_TYPE>& records) {
    return std::all_of(records.begin(), records.end(),
                       [](const APP_TYPE& record) { return record.hasIcon; });
}

}  // namespace

std::string PromoApp::link() const {
    return "market://details?id=test." + name;
}

PromoStage::PromoStage(Hooks hooks) : GameStage(false) {
    FileUtils::getInstance().setContentRoot(NUBO_CONTENT_DIR);
    // The counter is shared by the buttons and outlives a stage, so without this a test would
    // start on whatever picture the one before it reached.
    MoreGamesView::resetIconCounter();
    if (hooks == Hooks::Registered) {
        registerPromoViews();
    }
    NuboMain().onRun();
    adoptRunningScene();
    settleLaunch();
}

PromoStage::~PromoStage() {
    // The route handlers read members through this, and bodies_ and icon_ are destroyed before
    // server_, which is declared above them. The server therefore has to stop here, before any
    // member goes.
    HttpClient::getInstance().cancelAll();
    server_.stop();
}

std::vector<PromoApp> PromoStage::apps(const std::string& prefix, int count) {
    std::vector<PromoApp> result;
    for (int i = 0; i < count; ++i) {
        // With a count of 5, the apps at 0 and 3 are the recommended ones.
        result.push_back({prefix + std::to_string(i), i % 3 == 0, false});
    }
    return result;
}

std::string PromoStage::listBody(const std::string& type, const std::string& baseUrl) const {
    std::string apps;
    auto found = lists.find(type);
    // A type without a list is served as an empty apps array with code 200, not as an error.
    const std::vector<PromoApp> none;
    const std::vector<PromoApp>& entries = found == lists.end() ? none : found->second;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const PromoApp& app = entries[i];
        const std::string image =
            baseUrl + "/icons/" + iconName(type, i) + (app.brokenIcon ? "_broken" : "") + ".png";
        apps += (apps.empty() ? "" : ",");
        apps += R"({"app_id":1,"app_name":")" + app.name + R"(","app_link":")" + app.link() +
                R"(","app_image":")" + image + R"(","ac_image2":"","ac_image1":"",)" +
                R"("is_recommend":)" + (app.recommend ? "1" : "0") + "}";
    }
    return R"({"code":200,"data":{"apps":[)" + apps + "]}}";
}

void PromoStage::startServer() {
    icon_ = readFile(kIconFile);
    ASSERT_FALSE(icon_.empty()) << "missing " << kIconFile;
    httplib::Server& routes = server_.routes();
    routes.Get("/port/api/appList", [this](const httplib::Request& req, httplib::Response& res) {
        auto body = bodies_.find(req.get_param_value("type"));
        if (body == bodies_.end()) {
            res.status = 404;
            return;
        }
        res.set_content(body->second, "application/json");
    });
    routes.Get(R"(/icons/(\w+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
        // Looked up on each request, so holdIcons works on a running server. The flag is atomic
        // because the test changes it while the server may be answering.
        if (iconsHeld_) {
            res.status = 503;
            return;
        }
        const std::string name = req.matches[1];
        const bool broken = name.ends_with("_broken");
        // A broken icon still arrives as a successful image/png reply; it fails only when its
        // bytes are decoded.
        res.set_content(broken ? std::string("not a picture") : icon_, "image/png");
    });
    // Icon links contain the base address, so the bodies are written in this callback, where it is
    // known. They are written once: changing lists afterwards does not change what is served.
    ASSERT_TRUE(server_.start([this](const std::string& baseUrl) {
        for (const char* type : {"1", "2", "5"}) {
            bodies_[type] = listBody(type, baseUrl);
        }
    }));
    NuboServerConfig::getInstance().configure(server_.baseUrl());
}

void PromoStage::serveApps(int tuichu, int xin, int huobao) {
    lists = {{"1", apps("t", tuichu)}, {"2", apps("x", xin)}, {"5", apps("h", huobao)}};
    startServer();
}

// The limit is real time, not stage time, because replies come over a real socket however many
// frames are stepped. The condition is tested before the first step, so one that already holds
// costs no frame. On giving up the test is marked failed but goes on running.
bool PromoStage::stepUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ADD_FAILURE() << "the condition never held";
            return false;
        }
        step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void PromoStage::fetchLists() {
    AppManager* apps = AppManager::getInstance();
    apps->addXinAppHttp();
    apps->addHuoBaoAppHttp();
    apps->addTuiChuAppHttp();
    stepUntil([apps] { return apps->getIsTuiChu() && apps->getIsXin() && apps->getIsHuoBao(); });
}

void PromoStage::fetchListsAndIcons() {
    fetchLists();
    AppManager* apps = AppManager::getInstance();
    stepUntil([apps] {
        return allIconsIn(apps->getTuiChuApps()) && allIconsIn(apps->getXinApps()) &&
               allIconsIn(apps->getHuoBaoApps());
    });
}

Vec2 PromoStage::centreOf(Node* node) {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2{size.width / 2, size.height / 2});
}

}  // namespace nubo::test
