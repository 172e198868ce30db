/*
 * Drives the singleton app list manager through real HTTP transfers against servers on the
 * loopback interface, and checks its lists, flags, icon downloads, waits between retries and log
 * lines. A test fills in a PromoServer, starts it, points the shared configuration at its address,
 * sends requests and then steps frames until a condition holds. The manager, HTTP client, game
 * data, configuration and log outlive a test, so the fixture resets them before and after. Tests
 * that loop over cases call SetUp and TearDown by hand for each round. A few tests skip the
 * network and hand a response straight to the manager's callback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/LoopbackHttpServer.h"
#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "game/frame/NuboData.h"
#include "game/promo/AppManager.h"
#include "game/promo/NuboServerConfig.h"
#include "support/JpegPicture.h"
#include "support/Stage.h"

namespace nubo {
namespace {

// The path comes from a macro that the build must define. The same picture is served for icons and
// loaded again as the expected size, so replacing the file needs no change to the tests.
constexpr const char* kIconFile = NUBO_SERVER_DATA_DIR "/icons/cakeshop.png";

#ifdef __SANITIZE_ADDRESS__
// Used to loosen the frame time limit of the huge list test.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The three list types as the server's query names them, in the order of the manager's lists.
constexpr const char* kTuiChuType = "1";
constexpr const char* kXinType = "2";
constexpr const char* kHuoBaoType = "5";

// How a server answer can go wrong; also the answer of a good server.
enum class Answer { Good, ServerError, Truncated, NotAnImage, RedirectToFile, Silent };

// Tests fill this by position, as in {"T1", "id=t1", 0, true}, so reordering the fields silently
// changes what such entries mean.
struct Entry {
    std::string name;
    std::string link;
    int recommend = 0;
    // Listed without an icon address.
    bool noImage = false;
};

// Gives an empty string when the file cannot be opened; start() turns that into a test failure.
// Binary mode keeps the picture's bytes unchanged on every platform.
std::string readIconBytes() {
    std::ifstream in(kIconFile, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Builds an app list body the way the maker's server writes one; icons live on baseUrl.
std::string appListBody(const std::vector<Entry>& entries, const std::string& baseUrl) {
    // Names and links go into the JSON unescaped, so entries must not contain quotes or
    // backslashes.
    std::string apps;
    for (const Entry& e : entries) {
        // The name becomes part of the icon address: T0 gives baseUrl/icons/T0.png, and the two
        // further image fields get the same address with a 2 or a 1 appended.
        const std::string image = baseUrl + "/icons/" + e.name + ".png";
        apps += (apps.empty() ? "" : ",");
        // An entry without an image gets an empty app_image, but its ac_image fields are still
        // filled.
        apps += R"({"app_id":7,"app_name":")" + e.name + R"(","app_link":")" + e.link +
                R"(","app_image":")" + (e.noImage ? "" : image) + R"(","ac_image2":")" + image +
                "2" + R"(","ac_image1":")" + image + "1" + R"(","is_recommend":)" +
                std::to_string(e.recommend) + R"(,"app_desc":"x"})";
    }
    return R"({"code":200,"data":{"apps":[)" + apps + "]}}";
}

// A stand-in for the maker's server on 127.0.0.1. Everything it answers is fixed before start();
// the handlers only read that and update the atomic counters and the guarded request log.
class PromoServer {
public:
    // Lists by type; a raw body, when given for a type, is served instead of the entries.
    std::map<std::string, std::vector<Entry>> lists;
    std::map<std::string, std::string> rawBodies;
    // Every list request answers this way.
    Answer listAnswer = Answer::Good;
    // The first request of each named icon answers this way, later ones with the picture.
    std::map<std::string, Answer> firstIconAnswer;
    // Icons that are never there: every request of them answers 404.
    std::set<std::string> missingIcons;
    // Icons served with other bytes than the sample picture, by name.
    std::map<std::string, std::string> iconBodies;
    // When set, a list is held back until the test opens its gate.
    bool gated = false;

    // Ends the waits in the handlers. A request held at a closed gate or in a silent answer would
    // otherwise keep its server thread looping forever, and the server could not finish.
    ~PromoServer() {
        release_ = true;
        for (auto& gate : gates_) {
            gate = true;
        }
    }

    // Registers the routes before the server begins to listen. The ASSERT macros return from this
    // function alone, so a failure here is recorded but the calling test carries on.
    void start() {
        icon_ = readIconBytes();
        ASSERT_FALSE(icon_.empty()) << "missing " << kIconFile;
        httplib::Server& routes = http_.routes();
        routes.Get("/port/api/appList",
                   [this](const httplib::Request& req, httplib::Response& res) {
                       const std::string type = req.get_param_value("type");
                       // Counted on arrival, before the gate, so a list that is still held back
                       // already shows up in listRequests().
                       ++listRequests_[gateIndex(type)];
                       // Polls once a millisecond until the test opens this list's gate or the
                       // server is being destroyed.
                       while (gated && !gates_[gateIndex(type)] && !release_) {
                           std::this_thread::sleep_for(std::chrono::milliseconds(1));
                       }
                       // A good answer writes nothing and returns false, which leads to the
                       // prepared body. Types other than the three known ones have no body, and
                       // at() would throw for them.
                       if (!answer(listAnswer, res)) {
                           res.set_content(bodies_.at(type), "application/json");
                       }
                   });
        // The pattern takes word characters only, so an entry named with a space, dot or dash
        // would get no icon from this route.
        routes.Get(R"(/icons/(\w+)\.png)", [this](const httplib::Request& req,
                                                  httplib::Response& res) {
            const std::string name = req.matches[1];
            bool first = false;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // The lookup comes before the push and under the same lock. Pushing first would
                // make the name always found, and no request would count as the first.
                first = std::find(iconOrder_.begin(), iconOrder_.end(), name) == iconOrder_.end();
                iconOrder_.push_back(name);
            }
            int inFlight = ++iconsInFlight_;
            maxIconsInFlight_ = std::max(maxIconsInFlight_.load(), inFlight);
            // Gives a second request, if the client sent one, time to overlap this one.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // Counted before answering: a silent answer outlives the client's interest in it.
            --iconsInFlight_;
            // Checked ahead of firstIconAnswer, so a name in both gets a 404 every time.
            if (missingIcons.count(name) != 0) {
                res.status = 404;
                return;
            }
            auto found = firstIconAnswer.find(name);
            // The picture is sent for a later request, for a name without a special first answer,
            // and for one whose first answer is set to Good.
            if (!first || found == firstIconAnswer.end() || !answer(found->second, res)) {
                auto other = iconBodies.find(name);
                res.set_content(other == iconBodies.end() ? icon_ : other->second, "image/png");
            }
        });
        // The bodies are built in this callback because the icon addresses in them need the base
        // URL, which is handed over here. Lists changed after start() therefore have no effect.
        ASSERT_TRUE(http_.start([this](const std::string& baseUrl) {
            for (const char* type : {kTuiChuType, kXinType, kHuoBaoType}) {
                auto raw = rawBodies.find(type);
                bodies_[type] =
                    raw != rawBodies.end() ? raw->second : appListBody(lists[type], baseUrl);
            }
        }));
    }

    std::string baseUrl() const { return http_.baseUrl(); }
    void open(const std::string& type) { gates_[gateIndex(type)] = true; }
    int listRequests(const std::string& type) const { return listRequests_[gateIndex(type)]; }
    int maxIconsInFlight() const { return maxIconsInFlight_; }
    std::vector<std::string> iconOrder() {
        std::lock_guard<std::mutex> lock(mutex_);
        return iconOrder_;
    }
    int iconRequests(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(std::count(iconOrder_.begin(), iconOrder_.end(), name));
    }

private:
    // Maps a type to its slot in gates_ and listRequests_: "1" to 0, "2" to 1. Anything else,
    // including an unknown type, falls into slot 2.
    static std::size_t gateIndex(const std::string& type) {
        return type == kTuiChuType ? 0 : type == kXinType ? 1 : 2;
    }

    // Writes a failing answer and returns true, or returns false for a good one.
    bool answer(Answer kind, httplib::Response& res) {
        switch (kind) {
            case Answer::Good:
                return false;
            case Answer::ServerError:
                res.status = 500;
                // The body is a well-formed empty list, so the status is the sole sign of failure.
                // A client that ignored it would take this for a real answer.
                res.set_content(R"({"data":{"apps":[]}})", "application/json");
                return true;
            case Answer::Truncated:
                // Announces 100 bytes but delivers 8. The second call of the provider returns
                // false, which ends the transfer with the body 92 bytes short.
                res.set_content_provider(100, "text/plain",
                                         [](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset == 0) {
                                                 sink.write("{\"data\":", 8);
                                                 return true;
                                             }
                                             return false;
                                         });
                return true;
            case Answer::NotAnImage:
                // As a transfer this succeeds, with status 200 and an image content type; the
                // trouble shows up when the bytes are decoded.
                res.set_content("<html>not a picture</html>", "image/png");
                return true;
            case Answer::RedirectToFile:
                res.set_redirect("file:///etc/passwd");
                return true;
            case Answer::Silent:
                // Holds the request open until the server object is destroyed, so the client's own
                // timeout has to end the transfer.
                while (!release_) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                return true;
        }
        return false;
    }

    LoopbackHttpServer http_;
    std::map<std::string, std::string> bodies_;
    std::string icon_;
    // Atomic because the test thread opens gates while handler threads poll them. The braces start
    // all three closed.
    std::array<std::atomic<bool>, 3> gates_{};
    std::array<std::atomic<int>, 3> listRequests_{};
    std::atomic<bool> release_ = false;
    std::atomic<int> iconsInFlight_ = 0;
    std::atomic<int> maxIconsInFlight_ = 0;
    std::mutex mutex_;
    std::vector<std::string> iconOrder_;
};

// Starts a server just to obtain a port, then lets it go out of scope. The address is copied into
// the result before the local is destroyed, so the caller gets a well-formed URL with nothing
// listening behind it.
std::string closedPortBaseUrl() {
    LoopbackHttpServer closed;
    EXPECT_TRUE(closed.start());
    return closed.baseUrl();
}

std::vector<std::string> namesOf(const std::vector<APP_TYPE>& records) {
    std::vector<std::string> names;
    for (const APP_TYPE& record : records) {
        names.push_back(record.appName);
    }
    return names;
}

// All three lists are in and every listed app has its icon.
bool allIconsLoaded(const AppManager& manager) {
    // The flags are tested first because a list that has not arrived is empty and would pass the
    // loop below.
    if (!manager.getIsTuiChu() || !manager.getIsXin() || !manager.getIsHuoBao()) {
        return false;
    }
    for (const auto* list :
         {&manager.getTuiChuApps(), &manager.getXinApps(), &manager.getHuoBaoApps()}) {
        for (const APP_TYPE& record : *list) {
            // hasIcon means the icon is settled, not that there is a picture: an answer that
            // cannot be decoded sets it and leaves icon null.
            if (!record.hasIcon) {
                return false;
            }
        }
    }
    return true;
}

// Looks at the direct children of the scene, so a loader nested deeper would not be counted.
int loaderNodes(const Scene* scene) {
    const std::vector<Node*>& children = scene->getChildren();
    return static_cast<int>(std::count_if(children.begin(), children.end(), [](const Node* child) {
        return child->getName() == AppManager::kLoaderNodeName;
    }));
}

class AppManagerTest : public ::testing::Test {
protected:
    // Must stand being run repeatedly: looping tests call it at the start of each round, although
    // the framework has already run it once. The log is cleared last, so whatever the resets write
    // cannot show up in tests that compare the history from its start.
    void SetUp() override {
        HttpClient::getInstance().cancelAll();
        NuboData::getInstance().reset();
        manager_->reset();
        Log::clearHistory();
    }

    // Puts back what the tests change in objects that outlive them. Several tests shorten the
    // timeouts to one second, and leaving that in place would carry over into later tests. Looping
    // tests call this by hand and the framework then runs it once more.
    void TearDown() override {
        manager_->reset();
        HttpClient& client = HttpClient::getInstance();
        client.cancelAll();
        client.setTimeouts(HttpClient::kDefaultConnectTimeoutSeconds,
                           HttpClient::kDefaultTotalTimeoutSeconds);
        NuboServerConfig::getInstance().configure(std::nullopt);
        NuboData::getInstance().reset();
    }

    static void useServer(const std::string& baseUrl) {
        NuboServerConfig::getInstance().configure(baseUrl);
    }

    // The Tui Chu list is asked for last here, while its icons are loaded first, so a test that
    // sees the right icon order knows it does not come from the order of these requests.
    void requestAll() {
        manager_->addXinAppHttp();
        manager_->addHuoBaoAppHttp();
        manager_->addTuiChuAppHttp();
    }

    // Runs frames, letting the real client finish transfers between them, until done() holds.
    // The limit only keeps a broken build from hanging the suite.
    void stepUntil(const std::function<bool()>& done) {
        // Measured in real time, not frames. When it runs out, the ASSERT leaves only this
        // function; the test goes on with the failure recorded.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "condition never reached";
            stage_.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Plays that many seconds of frames, with a moment between frames for transfers to finish.
    void playSeconds(int seconds) {
        // Counts 60 frames to a second of game time, which runs much faster than the clock: 50
        // seconds are 3000 frames, and their pauses add up to about 0.6 s.
        for (int frame = 0; frame < seconds * 60; ++frame) {
            stage_.step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    void stepUntilIdle() {
        // Idle means that no transfer is under way. It also holds while the manager waits to
        // retry, so this suits answers that settle at once and not tests of the retries.
        stepUntil([] { return HttpClient::getInstance().pendingCount() == 0; });
    }

    // Lives for the whole test, so the rounds of a looping test share one scene. Checks that the
    // scene has no loader at the start of a later round rely on the manager's reset removing the
    // earlier one.
    test::Stage stage_;
    AppManager* manager_ = AppManager::getInstance();
};

TEST_F(AppManagerTest, ListsArriveInAnyOrderAndOnlyTheThirdStartsTheIcons) {
    std::vector<std::string> order = {kTuiChuType, kXinType, kHuoBaoType};
    // next_permutation stops after the highest order, so starting from the sorted one is what
    // makes the loop cover all six.
    std::sort(order.begin(), order.end());
    do {
        SCOPED_TRACE(order[0] + order[1] + order[2]);
        SetUp();
        PromoServer server;
        // Keeps the three answers back, so that the test and not the network decides the order in
        // which they arrive.
        server.gated = true;
        server.lists[kTuiChuType] = {{"Exit", "market://details?id=e.x"}};
        server.lists[kXinType] = {{"New", "market://details?id=n.w"},
                                  {"Shared", "market://details?id=s.h"}};
        server.lists[kHuoBaoType] = {{"Shared", "market://details?id=s.h"}};
        server.start();
        useServer(server.baseUrl());
        requestAll();

        // The checks come before each gate is opened, so they run with zero, one and two lists in.
        // After the last round the third list has arrived.
        for (std::size_t arrived = 0; arrived < order.size(); ++arrived) {
            EXPECT_FALSE(NuboData::getInstance().getISAPPQUEST());
            EXPECT_EQ(loaderNodes(stage_.scene()), 0);
            EXPECT_TRUE(server.iconOrder().empty()) << "icons before all three lists";
            server.open(order[arrived]);
            const std::string type = order[arrived];
            // Waits for the flag of the list just released before opening the next gate; otherwise
            // two answers could land in either order.
            stepUntil([&] {
                return type == kTuiChuType ? manager_->getIsTuiChu()
                       : type == kXinType  ? manager_->getIsXin()
                                           : manager_->getIsHuoBao();
            });
        }
        EXPECT_TRUE(NuboData::getInstance().getISAPPQUEST());
        EXPECT_EQ(namesOf(manager_->getTuiChuApps()), std::vector<std::string>{"Exit"});
        EXPECT_EQ(namesOf(manager_->getXinApps()), (std::vector<std::string>{"New", "Shared"}));
        EXPECT_EQ(namesOf(manager_->getHuoBaoApps()), std::vector<std::string>{"Shared"});

        // A late answer for a list that is in already changes nothing and adds no loader.
        HttpResponse late;
        // Built by hand and passed straight to the callback, as no second transfer would carry
        // this tag.
        late.tag = AppManager::kXinTag;
        late.succeeded = true;
        late.body = appListBody({{"Late", "l.t"}}, server.baseUrl());
        manager_->onResponseCallback(&late);
        stepUntil([&] { return allIconsLoaded(*manager_); });
        // Checked once the icons are in, by which time a second loader started by the late answer
        // would be in the scene.
        EXPECT_EQ(loaderNodes(stage_.scene()), 1);
        EXPECT_EQ(manager_->getXinApps().size(), 2u);
        for (const char* type : {kTuiChuType, kXinType, kHuoBaoType}) {
            EXPECT_EQ(server.listRequests(type), 1);
        }
        TearDown();
    } while (std::next_permutation(order.begin(), order.end()));
}

// One way for a transfer to fail, and the log text that proves the failure was of that kind and
// not some other.
struct FailureCase {
    const char* name;
    // Not used when refused is set; the closed port then stands in for the server.
    Answer answer;
    // Whether the failing side is a closed port rather than a server that answers badly.
    bool refused;
    const char* loggedError;
};

// Shared by the list test and the icon test. The icon test drops the refused case.
const std::vector<FailureCase>& transferFailures() {
    static const std::vector<FailureCase> cases = {
        {"server error", Answer::ServerError, false, "http fail: HTTP 500"},
        {"refused connection", Answer::Good, true, "http fail: connection refused"},
        {"never answers", Answer::Silent, false, "http fail: timed out"},
        {"truncated body", Answer::Truncated, false, "http fail: body truncated"},
        {"redirect to file", Answer::RedirectToFile, false,
         "http fail: redirect to a scheme other than http or https refused"},
    };
    return cases;
}

TEST_F(AppManagerTest, AFailedListRequestIsSentAgainAfterADelayUntilItSucceeds) {
    for (const FailureCase& c : transferFailures()) {
        SCOPED_TRACE(c.name);
        SetUp();
        // One second to connect and one in total, so the silent server fails soon instead of after
        // the default timeouts.
        HttpClient::getInstance().setTimeouts(1, 1);
        PromoServer failing;
        failing.listAnswer = c.answer;
        failing.start();
        PromoServer good;
        good.lists[kXinType] = {{"Cake", "market://details?id=c.k"}};
        good.start();
        useServer(c.refused ? closedPortBaseUrl() : failing.baseUrl());

        manager_->addXinAppHttp();
        stepUntil([&] { return Log::contains(c.loggedError); });
        EXPECT_TRUE(Log::contains("AppList : http_xin_app asked again in 1 s"));
        // Switched between the failure and the retry. The retry has to pick up the address when it
        // is sent; one that had kept the old address would fail again and the Cake entry would
        // never arrive.
        useServer(good.baseUrl());
        // Nothing goes out during the second after the failure.
        stage_.advance(0.9f);
        EXPECT_EQ(HttpClient::getInstance().pendingCount(), 0u) << "sent again too soon";
        EXPECT_EQ(good.listRequests(kXinType), 0);

        stepUntil([&] { return manager_->getIsXin(); });
        EXPECT_EQ(namesOf(manager_->getXinApps()), std::vector<std::string>{"Cake"});
        EXPECT_EQ(good.listRequests(kXinType), 1);
        // One list out of three is not enough to set this flag.
        EXPECT_FALSE(NuboData::getInstance().getISAPPQUEST());
        TearDown();
    }
}

// How often each list was asked for: every request ends in one "http fail" and one retry line.
int retriesLogged(const char* tag) {
    // The text stops before the number of seconds, so lines with different delays are counted
    // together.
    const std::string line = std::string("AppList : ") + tag + " asked again in";
    return static_cast<int>(
        std::count_if(Log::history().begin(), Log::history().end(),
                      [&](const std::string& l) { return l.starts_with(line); }));
}

TEST_F(AppManagerTest, ADeadServerIsAskedEverMoreRarelyUpToOnceInHalfAMinute) {
    struct DeadCase {
        const char* name;
        bool refused;
    };
    for (const DeadCase& c : {DeadCase{"closed port", true}, DeadCase{"server error", false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        PromoServer failing;
        failing.listAnswer = Answer::ServerError;
        failing.start();
        useServer(c.refused ? closedPortBaseUrl() : failing.baseUrl());
        requestAll();

        // Requests at 0, 1, 3, 7, 15 and 31 s, the next one not before 63 s.
        playSeconds(50);
        for (const char* tag :
             {AppManager::kXinTag, AppManager::kHuoBaoTag, AppManager::kTuiChuTag}) {
            SCOPED_TRACE(tag);
            EXPECT_EQ(retriesLogged(tag), 6);
        }
        // With a closed port there is no server to count requests, so the log lines above are the
        // only evidence.
        if (!c.refused) {
            for (const char* type : {kTuiChuType, kXinType, kHuoBaoType}) {
                EXPECT_EQ(failing.listRequests(type), 6) << type;
            }
        }
        // Written after the sixth failure: one second doubled five times.
        EXPECT_TRUE(Log::contains("AppList : http_xin_app asked again in 32 s"));
        EXPECT_FALSE(NuboData::getInstance().getISAPPQUEST());
        TearDown();
    }
}

struct BodyCase {
    const char* name;
    std::string body;
    // Whether the missing data.apps message is expected. An empty apps array is well formed and so
    // is not reported, though it lists nothing either.
    bool logged;
};

TEST_F(AppManagerTest, AnAnswerWithoutAppsListsNothingAndIsNotAskedForAgain) {
    // The last case opens 200000 arrays and closes none. A parser that recursed once per bracket
    // could run out of stack, so the body has to be turned down like the other malformed ones.
    const std::vector<BodyCase> cases = {
        {"not json", "<html>maintenance</html>", true},
        {"top level array", R"([{"data":{"apps":[]}}])", true},
        {"no data", R"({"code":200})", true},
        {"data not an object", R"({"data":"apps"})", true},
        {"no apps", R"({"data":{"count":0}})", true},
        {"apps not an array", R"({"data":{"apps":{"app_name":"x"}}})", true},
        {"empty apps", R"({"data":{"apps":[]}})", false},
        {"nested deeper than any stack", R"({"data":{"apps":[)" + std::string(200000, '['), true},
    };
    const std::string noApps = "AppList : http_xin_app answer holds no data.apps";
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        PromoServer server;
        server.rawBodies[kXinType] = c.body;
        server.start();
        useServer(server.baseUrl());

        manager_->addXinAppHttp();
        stepUntilIdle();
        // Half a second of frames, giving a retry that should not exist a chance to be sent.
        stage_.step(30);
        // The second call must send nothing: the list counts as asked for although its flag is
        // still false. The request count of 1 below shows it.
        manager_->addXinAppHttp();
        stepUntilIdle();

        EXPECT_FALSE(manager_->getIsXin());
        EXPECT_TRUE(manager_->getXinApps().empty());
        EXPECT_EQ(server.listRequests(kXinType), 1);
        EXPECT_EQ(Log::contains(noApps), c.logged);
        TearDown();
    }
}

// The fields in order are the packages reported as installed, the entries served, the names
// expected to remain, and the expected states of the received and direct download flags.
struct FilterCase {
    const char* name;
    std::vector<std::string> installed;
    std::vector<Entry> entries;
    std::vector<std::string> listed;
    bool received;
    bool directDownload;
};

// A list answer of `count` distinct apps, about 250 bytes each.
std::string manyApps(int count, const std::string& baseUrl) {
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        entries.push_back(
            {"A" + std::to_string(i), "market://details?id=many.app" + std::to_string(i)});
    }
    return appListBody(entries, baseUrl);
}

TEST_F(AppManagerTest, AHugeListKeepsItsFirstAppsWithoutStallingAFrame) {
    PromoServer server;
    // The icon addresses merely add length. Icons wait for all three lists and only one is
    // requested here, so nothing connects to that port.
    server.rawBodies[kXinType] = manyApps(60000, "http://127.0.0.1:1");
    // Together the two limits keep the body just under the 16 MiB cap. With 60000 entries that
    // means an average of roughly 262 to 279 bytes each, so changing what appListBody writes may
    // require a new count.
    ASSERT_GT(server.rawBodies[kXinType].size(), 15u * 1024 * 1024);
    ASSERT_LT(server.rawBodies[kXinType].size(), HttpClient::kMaxBodyBytes);
    server.start();
    useServer(server.baseUrl());
    manager_->addXinAppHttp();

    std::chrono::duration<double, std::milli> slowest{0};
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Written out instead of using stepUntil because each step has to be timed by itself, without
    // the pause that follows it.
    while (!manager_->getIsXin()) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the list never arrived";
        auto begin = std::chrono::steady_clock::now();
        stage_.step();
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - begin));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // A bound that only a frame reading the whole body would break, not a measurement; the
    // unoptimised sanitizer build runs the same frame several times slower.
    EXPECT_LT(slowest.count(), kSanitized ? 200.0 : 50.0);
    ASSERT_EQ(manager_->getXinApps().size(), AppManager::kMaxAppsPerList);
    // Names count up from A0, so the thousandth kept is A999; keeping the last ones instead would
    // end in A59999.
    EXPECT_EQ(manager_->getXinApps().back().appName, "A999");
    EXPECT_TRUE(
        Log::contains("AppList : http_xin_app holds more than 1000 apps; the first 1000 are kept"));
    // The line break makes the name exact. Without it, a search for A999 would also match A9990,
    // and the next one, for A1000, would match A10000.
    EXPECT_TRUE(Log::contains("http xin_app name:A999\n"));
    EXPECT_FALSE(Log::contains("name:A1000\n"));
}

TEST_F(AppManagerTest, ABodyOverTheSizeCapIsAFailedRequestAskedForAgainLater) {
    PromoServer server;
    server.rawBodies[kXinType] = manyApps(70000, "http://127.0.0.1:1");
    // Makes sure the body really is over the cap; 70000 entries pass it from an average of 240
    // bytes.
    ASSERT_GT(server.rawBodies[kXinType].size(), HttpClient::kMaxBodyBytes);
    server.start();
    useServer(server.baseUrl());
    manager_->addXinAppHttp();

    stepUntil([&] { return Log::contains("AppList : http_xin_app asked again in 1 s"); });
    EXPECT_TRUE(Log::contains("http fail: body larger than 16777216 bytes"));
    stage_.advance(0.9f);
    // The first request is counted by the server although the client gave up on its answer, so the
    // count is 1 and not 0.
    EXPECT_EQ(server.listRequests(kXinType), 1);
    // The second failure doubles the wait to 2 s, and by then exactly one more request has gone
    // out.
    stepUntil([&] { return Log::contains("AppList : http_xin_app asked again in 2 s"); });
    EXPECT_EQ(server.listRequests(kXinType), 2);
    EXPECT_FALSE(manager_->getIsXin());
}

TEST_F(AppManagerTest, InstalledAppsTheGameItselfAndDuplicateLinksAreLeftOut) {
    const std::string game = NuboServerConfig::kGamePackage;
    // The package is what follows the first equals sign: "x=y=z" gives "y=z", which is installed,
    // so B goes. "details?id=a.b" stays while a.b.c is installed, since names must match in full.
    // A link without the sign is compared whole. The game's own entry is dropped in any case, and
    // clears direct download if its recommend value is 0.
    const std::vector<FilterCase> cases = {
        {"nothing installed",
         {},
         {{"A", "market://details?id=a.a"}, {"B", "b.b"}},
         {"A", "B"},
         true,
         true},
        {"package after the first equals sign",
         {"a.b.c", "y=z"},
         {{"A", "details?id=a.b.c"}, {"B", "x=y=z"}, {"C", "details?id=a.b"}},
         {"C"},
         true,
         true},
        {"link without equals sign compared whole",
         {"plain.link"},
         {{"A", "plain.link"}, {"B", "market://plain.link"}},
         {"B"},
         true,
         true},
        {"all installed: received but empty",
         {"a.a", "b.b"},
         {{"A", "id=a.a"}, {"B", "id=b.b"}},
         {},
         true,
         true},
        {"own entry not recommended clears direct download",
         {game},
         {{"Me", "market://details?id=" + game, 0}, {"A", "id=a.a"}},
         {"A"},
         true,
         false},
        {"own entry recommended keeps direct download",
         {game},
         {{"Me", "market://details?id=" + game, 1}},
         {},
         true,
         true},
        {"own entry left out even when the host did not report it",
         {},
         {{"Me", "market://details?id=" + game, 0}},
         {},
         true,
         false},
        {"duplicate links: only the first",
         {},
         {{"First", "id=d.d"}, {"Other", "id=o.o"}, {"Second", "id=d.d"}},
         {"First", "Other"},
         true,
         true},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Has to follow SetUp, which resets the game data, and come before the request, since the
        // installed packages decide which entries are kept.
        NuboData::getInstance().setAppList(c.installed);
        PromoServer server;
        server.lists[kXinType] = c.entries;
        server.start();
        useServer(server.baseUrl());

        manager_->addXinAppHttp();
        stepUntilIdle();

        EXPECT_EQ(namesOf(manager_->getXinApps()), c.listed);
        // True even when filtering leaves the list empty, unlike an answer whose apps array was
        // empty to begin with.
        EXPECT_EQ(manager_->getIsXin(), c.received);
        EXPECT_EQ(manager_->getIsDirectDownload(), c.directDownload);
        TearDown();
    }
}

TEST_F(AppManagerTest, ListAnswersAreReadFieldByFieldAndLogged) {
    NuboData::getInstance().setAppList({"gone.app"});
    HttpResponse response;
    response.tag = AppManager::kHuoBaoTag;
    response.succeeded = true;
    // One complete entry, one that is installed, one that is not an object, and one with fields of
    // the wrong type. The first and last are kept.
    response.body = R"({"data":{"apps":[
        {"app_id":42,"app_name":"Cake","app_link":"market://details?id=cake.app",
         "app_image":"http://h/i.png","ac_image2":"http://h/2.png","ac_image1":"http://h/1.png",
         "is_recommend":3,"extra":true},
        {"app_name":"Gone","app_link":"id=gone.app"},
        "not an object",
        {"app_id":"nine","app_name":5,"app_link":"bare"}]}})";
    manager_->onResponseCallback(&response);

    const std::vector<APP_TYPE>& apps = manager_->getHuoBaoApps();
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].appId, 42);
    EXPECT_EQ(apps[0].appName, "Cake");
    EXPECT_EQ(apps[0].appLink, "market://details?id=cake.app");
    EXPECT_EQ(apps[0].appImage, "http://h/i.png");
    EXPECT_EQ(apps[0].acImage2, "http://h/2.png");
    EXPECT_EQ(apps[0].acImage1, "http://h/1.png");
    // The value 3 counts as recommended and is logged as 1, so any such number is reduced to yes
    // or no.
    EXPECT_TRUE(apps[0].isRecommend);
    EXPECT_FALSE(apps[0].icon);
    // Text where a number belongs gives 0, and a number where text belongs gives an empty string;
    // the entry itself is kept.
    EXPECT_EQ(apps[1].appId, 0);
    EXPECT_EQ(apps[1].appName, "");
    EXPECT_FALSE(apps[1].isRecommend);

    const std::vector<std::string>& log = Log::history();
    // Compared letter by letter, including the spelling iamge. An installed app leaves just its
    // first two lines, and the entry that is no object is reported by its position counted from
    // zero, hence 2 for the third.
    const std::vector<std::string> expectedStart = {
        "AppList : is_recommend = 1",
        "AppList : package_name = cake.app is not installed",
        "AppList : http_huobao_app",
        "http huobao_app name:Cake\niamge:http://h/i.png\nimage1:http://h/1.png\n"
        "image2:http://h/2.png",
        "AppList : is_recommend = 0",
        "AppList : package_name = gone.app is installed",
        "AppList : http_huobao_app entry 2 is not an object",
    };
    ASSERT_GE(log.size(), expectedStart.size());
    // The 7 is the number of expected lines and must change with them. Lines after those, from the
    // fourth entry, are not compared.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 7), expectedStart);
}

TEST_F(AppManagerTest, MoreSectionBadgesAreSpreadOnlyForMoreThanFourteenHotApps) {
    // 14 and 15 lie on either side of the limit; 0 and 1 are the smallest lists an index could be
    // drawn from.
    for (int count : {0, 1, 6, 14, 15, 16, 40}) {
        SCOPED_TRACE(count);
        SetUp();
        std::string apps;
        for (int i = 0; i < count; ++i) {
            apps += (i == 0 ? "" : ",");
            // Each app gets its own link, id=h0, id=h1 and so on, because entries with a repeated
            // link are dropped and would lower the count.
            apps += R"({"app_name":"H)" + std::to_string(i) + R"(","app_link":"id=h)" +
                    std::to_string(i) + R"("})";
        }
        HttpResponse response;
        response.tag = AppManager::kHuoBaoTag;
        response.succeeded = true;
        response.body = R"({"data":{"apps":[)" + apps + "]}}";
        manager_->onResponseCallback(&response);

        const std::array<int, AppManager::kBottomNewCount> badges = manager_->getBottomNew();
        // The first index is drawn from the six variants, the others from the hot apps.
        for (std::size_t i = 0; i < badges.size(); ++i) {
            EXPECT_GE(badges[i], 0);
            if (count > 0) {
                // With one hot app, the first index may be anything from 0 to 5, while the other
                // five must be 0. With none there is no upper bound to test.
                EXPECT_LT(badges[i], i == 0 ? std::max(count, AppManager::kBadgeVariants) : count);
            }
        }
        if (count > 14) {
            EXPECT_TRUE(std::is_sorted(badges.begin(), badges.end()));
            for (std::size_t i = 0; i + 1 < badges.size(); ++i) {
                // Neighbours are at least two apart, so six badges span no fewer than 11
                // positions, such as 0, 2, 4, 6, 8 and 10; a list of 15 has room for that.
                EXPECT_GE(badges[i + 1] - badges[i], 2);
            }
            EXPECT_EQ(manager_->getNotGoodIndex(), AppManager::kAllGood);
            EXPECT_TRUE(Log::contains("AppList : Bottom_New[5] = " + std::to_string(badges[5])));
        } else {
            EXPECT_FALSE(Log::contains("AppList : Bottom_New[0]"));
        }
        TearDown();
    }
}

TEST_F(AppManagerTest, IconsComeOneAtATimeInLoaderOrderAndAGoodOneNeverAgain) {
    PromoServer server;
    server.lists[kTuiChuType] = {{"T0", "id=t0"}, {"T1", "id=t1"}};
    server.lists[kXinType] = {{"X0", "id=x0"}, {"X1", "id=x1"}, {"X2", "id=x2"}};
    server.lists[kHuoBaoType] = {{"H0", "id=h0"}, {"H1", "id=h1"}};
    server.start();
    useServer(server.baseUrl());
    requestAll();

    stepUntil([&] { return allIconsLoaded(*manager_); });
    // A further second of frames, in which a loader that did not stop would ask for something
    // again.
    stage_.step(60);
    // Index 2 lies past the end of the Tui Chu and Huo Bao lists, which hold two apps each, so
    // this also covers an index without a record. For the others the icon is already there and no
    // request may follow.
    for (int i = 0; i < 3; ++i) {
        manager_->addPngHttp(i);
        manager_->addPngHttp2(i);
        manager_->addPngHttp3(i);
    }
    stepUntilIdle();

    // The lists are taken in the order Tui Chu, Xin, Huo Bao, and each is walked from its last app
    // to its first.
    EXPECT_EQ(server.iconOrder(),
              (std::vector<std::string>{"T1", "T0", "X2", "X1", "X0", "H1", "H0"}));
    EXPECT_EQ(server.maxIconsInFlight(), 1);
    EXPECT_EQ(loaderNodes(stage_.scene()), 1);
    RefPtr<Image> expected = create<Image>(std::string(kIconFile));
    ASSERT_TRUE(expected);
    for (const APP_TYPE& record : manager_->getXinApps()) {
        EXPECT_EQ(record.icon->getPixelsWide(), expected->width());
        EXPECT_EQ(record.icon->getPixelsHigh(), expected->height());
    }
}

TEST_F(AppManagerTest, AFailedIconIsRequestedAgainAfterTheOthersAndADelay) {
    std::vector<FailureCase> cases;
    for (const FailureCase& c : transferFailures()) {
        // A closed port is left out because lists and icons come from the same server: with it
        // closed, there would be no lists to take icons from.
        if (!c.refused) {
            cases.push_back(c);
        }
    }
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        HttpClient::getInstance().setTimeouts(1, 1);
        PromoServer server;
        server.lists[kTuiChuType] = {{"T0", "id=t0"}};
        server.lists[kXinType] = {{"X0", "id=x0"}};
        server.lists[kHuoBaoType] = {{"H0", "id=h0"}};
        // Applies to the first request alone, so the second attempt gets the picture and the wait
        // below can end.
        server.firstIconAnswer["T0"] = c.answer;
        server.start();
        useServer(server.baseUrl());
        requestAll();

        stepUntil([&] { return allIconsLoaded(*manager_); });
        stage_.step(30);

        EXPECT_TRUE(Log::contains(c.loggedError));
        EXPECT_TRUE(Log::contains("AppList : icon tuichu_T0 skipped for 1 s"));
        // T0 fails, the loader moves on to X0 and H0, and T0 comes round again once its second has
        // passed.
        EXPECT_EQ(server.iconOrder(), (std::vector<std::string>{"T0", "X0", "H0", "T0"}));
        EXPECT_EQ(server.maxIconsInFlight(), 1);
        TearDown();
    }
}

TEST_F(AppManagerTest, AnIconThatIsAlwaysMissingHoldsUpNoOtherAndIsAskedForEverMoreRarely) {
    struct MissingCase {
        const char* name;
        bool emptyAddress;
    };
    // The broken record, T1, is the first the loader visits, so every other icon comes after it.
    const std::string missing = "T1";
    const std::vector<MissingCase> cases = {{"answers 404", false}, {"empty address", true}};
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        PromoServer server;
        // The fourth value leaves out the icon address, so the second case fails without the
        // server's icon route being reached.
        server.lists[kTuiChuType] = {{"T0", "id=t0"}, {missing, "id=t1", 0, c.emptyAddress}};
        server.lists[kXinType] = {{"X0", "id=x0"}, {"X1", "id=x1"}};
        server.lists[kHuoBaoType] = {{"H0", "id=h0"}};
        server.missingIcons.insert(missing);
        server.start();
        useServer(server.baseUrl());
        requestAll();

        // The waits of 1, 2, 4 and 8 s put the fifth attempt at 15 s, and the next would come at
        // 31 s, so 20 s lies clear of both.
        playSeconds(20);

        for (const auto* list :
             {&manager_->getTuiChuApps(), &manager_->getXinApps(), &manager_->getHuoBaoApps()}) {
            for (const APP_TYPE& record : *list) {
                EXPECT_EQ(record.hasIcon, record.appName != missing) << record.appName;
            }
        }
        // Asked for at 0, 1, 3, 7 and 15 s.
        const std::string tag = std::string(AppManager::kTuiChuIconPrefix) + missing;
        // Counted in the log and not at the server, because a record with an empty address leaves
        // no icon request there.
        EXPECT_EQ(std::count_if(Log::history().begin(), Log::history().end(),
                                [&](const std::string& l) {
                                    return l.starts_with("AppList : icon " + tag + " skipped");
                                }),
                  5);
        // The fourth of the five waits, showing that they double for a single icon as they do for
        // a list.
        EXPECT_TRUE(Log::contains("AppList : icon " + tag + " skipped for 8 s"));
        EXPECT_EQ(server.maxIconsInFlight(), 1);
        for (const char* other : {"T0", "X0", "X1", "H0"}) {
            EXPECT_EQ(server.iconRequests(other), 1) << other;
        }
        TearDown();
    }
}

TEST_F(AppManagerTest, IconsDecodeFromJpegToo) {
    PromoServer server;
    server.lists[kTuiChuType] = {{"T0", "id=t0"}};
    server.lists[kXinType] = {{"X0", "id=x0"}};
    server.lists[kHuoBaoType] = {{"H0", "id=h0"}};
    // Four colours in a picture 24 pixels wide; the first is the one expected at the top left.
    const std::vector<std::uint8_t> jpeg = test::jpegPicture(
        {{200, 30, 30, 255}, {30, 200, 30, 255}, {30, 30, 200, 255}, {250, 250, 250, 255}}, 24);
    // Served from an address ending in .png and as image/png, so nothing but the bytes tells that
    // this is a JPEG.
    server.iconBodies["X0"] = std::string(jpeg.begin(), jpeg.end());
    server.start();
    useServer(server.baseUrl());
    requestAll();

    stepUntil([&] { return allIconsLoaded(*manager_); });

    const RefPtr<Texture>& icon = manager_->getXinApps().front().icon;
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->getPixelsWide(), 24);
    Color4B topLeft = icon->toImage()->pixelAt(4, 4);
    // JPEG is lossy, so the colour is allowed to be off by a few steps.
    EXPECT_NEAR(topLeft.r, 200, 6);
    EXPECT_NEAR(topLeft.g, 30, 6);
}

TEST_F(AppManagerTest, AnIconThatIsNotAnImageBecomesEmptyAndIsNotFetchedAgain) {
    PromoServer server;
    server.lists[kTuiChuType] = {{"T0", "id=t0"}};
    server.lists[kXinType] = {{"X0", "id=x0"}};
    server.lists[kHuoBaoType] = {{"H0", "id=h0"}};
    // A second request would be given the good picture, so an icon that stayed empty and a single
    // T0 in the order below both show that none was sent.
    server.firstIconAnswer["T0"] = Answer::NotAnImage;
    server.start();
    useServer(server.baseUrl());
    requestAll();

    stepUntil([&] { return allIconsLoaded(*manager_); });
    stage_.step(30);

    EXPECT_TRUE(Log::contains("cannot decode tuichu_T0"));
    EXPECT_EQ(server.iconOrder(), (std::vector<std::string>{"T0", "X0", "H0"}));
    const APP_TYPE& record = manager_->getTuiChuApps().front();
    // Settled but without a picture. Being marked as settled is what keeps the loader from asking
    // again, in contrast to a failed transfer, which is retried.
    EXPECT_TRUE(record.hasIcon);
    EXPECT_FALSE(record.icon);
    EXPECT_TRUE(manager_->getXinApps().front().icon);
}

TEST_F(AppManagerTest, MissingResponsesOnlyLog) {
    manager_->onResponseCallback(nullptr);
    manager_->onResponseCallbackApp(nullptr);
    // Compares the entire history, so these two calls must not log anything else, such as a retry.
    EXPECT_EQ(Log::history(), (std::vector<std::string>{"http fail: ", "http fail: "}));
    EXPECT_EQ(HttpClient::getInstance().pendingCount(), 0u);
    EXPECT_FALSE(manager_->getIsXin());
}

TEST_F(AppManagerTest, ResetRestoresTheFreshLaunchState) {
    PromoServer server;
    server.lists[kTuiChuType] = {{"T0", "id=t0"}};
    server.lists[kXinType] = {{"X0", "id=x0"}};
    // The game's own entry, with recommend left at 0, clears direct download and so gives reset()
    // something to restore. It is dropped from the list, so no icon is fetched for it.
    server.lists[kHuoBaoType] = {{"H0", "id=h0"},
                                 {"Me", std::string("id=") + NuboServerConfig::kGamePackage}};
    server.start();
    useServer(server.baseUrl());
    requestAll();
    stepUntil([&] { return allIconsLoaded(*manager_); });
    // Moves this flag off its starting value too; otherwise the check after the reset would pass
    // without proving anything.
    manager_->setisFirst(false);
    ASSERT_FALSE(manager_->getIsDirectDownload());

    manager_->reset();

    EXPECT_FALSE(manager_->getIsTuiChu() || manager_->getIsXin() || manager_->getIsHuoBao());
    EXPECT_TRUE(manager_->getTuiChuApps().empty() && manager_->getXinApps().empty() &&
                manager_->getHuoBaoApps().empty());
    // The starting badge positions, which are not the result of a draw.
    EXPECT_EQ(manager_->getBottomNew(), (std::array<int, 6>{1, 6, 10, 20, 30, 40}));
    EXPECT_TRUE(manager_->getIsDirectDownload());
    EXPECT_TRUE(manager_->getisFirst());
    EXPECT_EQ(loaderNodes(stage_.scene()), 0);

    // The list tags are forgotten too: a new start fetches everything again.
    requestAll();
    stepUntil([&] { return allIconsLoaded(*manager_); });
    // One request from before the reset and one from after it, as the server is the same
    // throughout.
    EXPECT_EQ(server.listRequests(kXinType), 2);
    // Three icons, fetched once in each of the two runs.
    EXPECT_EQ(server.iconOrder().size(), 6u);
    EXPECT_EQ(loaderNodes(stage_.scene()), 1);
}

}  // namespace
}  // namespace nubo
