/*
 * Starts a real SampleServer on the sample data and reads it over HTTP with the game's own client.
 * One server is shared by the fixture's tests through a static pointer, and its address comes from
 * baseUrl(). The endpoint and icon tests fetch a response, wait for it and inspect the body, while
 * the policy test points the game's configuration at the server and lets the game's manager do the
 * request. The final test uses a server of its own, because it needs a start that fails.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/SampleServer.h"
#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/network/HttpClient.h"
#include "game/promo/NuboServerConfig.h"
#include "game/promo/YinSiZhengCeManager.h"
#include "support/PollUntilIdle.h"

namespace nubo {
namespace {

// Turns the callback-style client into a blocking call. The callback writes into a local by
// reference, so polling has to finish before the function returns.
HttpResponse fetch(const std::string& url) {
    HttpClient client;
    HttpResponse seen;
    client.get(url, "sample", [&](const HttpResponse& r) { seen = r; });
    pollUntilIdle(client);
    return seen;
}

// Malformed text leaves a document that is not an object, which is why callers check IsObject()
// before they index into it.
rapidjson::Document parse(const std::string& body) {
    rapidjson::Document document;
    document.Parse(body.c_str());
    return document;
}

// Compares just the eight signature bytes that open every PNG file; the picture data behind them
// is not decoded.
bool isPng(const std::string& body) {
    return body.rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

class SampleServerTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, which suffices because the tests only read from the server.
    static void SetUpTestSuite() {
        server_ = new SampleServer();
        ASSERT_TRUE(server_->start(NUBO_SERVER_DATA_DIR));
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    // The returned pointers refer into the given document, so it must outlive them. The caller
    // must also know that data.apps is an array, since rapidjson asserts on a wrong type.
    static std::vector<const rapidjson::Value*> apps(const rapidjson::Document& list) {
        std::vector<const rapidjson::Value*> out;
        for (const rapidjson::Value& app : list["data"]["apps"].GetArray()) {
            out.push_back(&app);
        }
        return out;
    }

    // Static because the suite-level hooks run without a fixture object; TearDownTestSuite frees
    // it.
    static inline SampleServer* server_ = nullptr;
};

constexpr const char* kUndecodableIcon = "/icons/brokenicon.png";

// The check receives the body whatever the status is, so error cases pass one that ignores it.
struct EndpointCase {
    std::string pathAndQuery;
    long status;
    std::function<void(const std::string& body)> check;
};

TEST_F(SampleServerTest, EachEndpointAnswersInItsFormat) {
    // Builds a checker for one expected count. The count is captured by value because the checker
    // is called long after this outer call has returned.
    auto appCount = [](std::size_t expected) {
        return [expected](const std::string& body) {
            rapidjson::Document list = parse(body);
            ASSERT_TRUE(list.IsObject());
            EXPECT_EQ(apps(list).size(), expected);
        };
    };
    // The policy is HTML carried in a JSON string, so a closing paragraph tag shows that markup
    // arrived intact.
    auto policy = [](const std::string& body) {
        rapidjson::Document document = parse(body);
        ASSERT_TRUE(document.IsObject());
        EXPECT_NE(std::string(document["data"]["p_content"].GetString()).find("</p>"),
                  std::string::npos);
    };
    auto png = [](const std::string& body) { EXPECT_TRUE(isPng(body)); };
    auto nothing = [](const std::string&) {};
    // A list type without data and a missing type both answer 404. In the last case %2e%2e%2f is
    // the percent-encoded form of ../, so the request names a file outside /icons/ and must not be
    // served.
    const std::vector<EndpointCase> cases = {
        {"/port/api/appList?type=1", 200, appCount(9)},
        {"/port/api/appList?type=2", 200, appCount(17)},
        {"/port/api/appList?type=5", 200, appCount(32)},
        {"/port/api/appList?type=3", 404, nothing},
        {"/port/api/appList", 404, nothing},
        {"/port/api/protocal?p_type=1", 200, policy},
        {"/port/api/protocal?p_type=2", 404, nothing},
        {"/icons/cakeshop.png", 200, png},
        {"/icons/unknown.png", 404, nothing},
        {"/icons/%2e%2e%2finstalled_apps.txt", 404, nothing},
    };
    for (const EndpointCase& c : cases) {
        SCOPED_TRACE(c.pathAndQuery);
        HttpResponse r = fetch(server_->baseUrl() + c.pathAndQuery);
        EXPECT_EQ(r.responseCode, c.status) << r.errorBuffer;
        c.check(r.body);
    }
}

TEST_F(SampleServerTest, EveryListedIconIsServedFromTheServersOwnAddress) {
    // Collects the links of all list types; as a set it merges an app that appears in several
    // lists.
    std::set<std::string> links;
    for (int type : SampleServer::kAppListTypes) {
        SCOPED_TRACE(type);
        HttpResponse r =
            fetch(server_->baseUrl() + "/port/api/appList?type=" + std::to_string(type));
        // The lists must arrive with the placeholder address already replaced, or clients would
        // ask the wrong host for the icons.
        EXPECT_EQ(r.body.find(SampleServer::kPlaceholderBaseUrl), std::string::npos);
        rapidjson::Document list = parse(r.body);
        ASSERT_TRUE(list.IsObject());
        for (const rapidjson::Value* app : apps(list)) {
            std::string icon = (*app)["app_image"].GetString();
            SCOPED_TRACE(icon);
            // The slash is part of the prefix so that the port has to match fully; without it an
            // address ending in :80 would also match :8080.
            EXPECT_EQ(icon.rfind(server_->baseUrl() + "/", 0), 0u);
            HttpResponse image = fetch(icon);
            EXPECT_TRUE(image.succeeded) << image.errorBuffer;
            // The sample data holds one icon that does not decode, so the views' handling of
            // it can be seen; every other icon is a picture.
            const bool broken = icon.ends_with(kUndecodableIcon);
            EXPECT_EQ(isPng(image.body), !broken);
            links.insert((*app)["app_link"].GetString());
        }
    }
    EXPECT_GE(links.size(), 20u);
    EXPECT_EQ(links.count(std::string("market://details?id=") + NuboServerConfig::kGamePackage),
              1u);

    std::ifstream installed(std::string(NUBO_SERVER_DATA_DIR) + "/installed_apps.txt");
    std::string package;
    int count = 0;
    // Every package in this file must have a matching market link in some list. A blank line would
    // be looked up too, as a link with no package.
    while (std::getline(installed, package)) {
        SCOPED_TRACE(package);
        EXPECT_EQ(links.count("market://details?id=" + package), 1u);
        ++count;
    }
    // Also catches a file that could not be opened, since the loop then never runs and the count
    // stays 0.
    EXPECT_GE(count, 2);
}

TEST_F(SampleServerTest, PolicyTextDecodesIntoReadableLines) {
    NuboServerConfig::getInstance().configure(server_->baseUrl());
    YinSiZhengCeManager* manager = YinSiZhengCeManager::getInstance();
    manager->setYinSiNeiRong("");
    manager->addYinSiHttp();
    // The manager sends its request through the shared client, so that one is polled here instead
    // of a local client.
    pollUntilIdle(HttpClient::getInstance());
    // The configuration is a singleton that outlives this test, so the server's address is
    // withdrawn once the reply is in.
    NuboServerConfig::getInstance().configure(std::nullopt);

    std::string text = manager->getYinSiNeiRong();
    EXPECT_EQ(text.rfind("Privacy Policy\n", 0), 0u) << text;
    // No angle bracket may remain from a tag and no ampersand from an HTML entity.
    EXPECT_EQ(text.find_first_of("<>&"), std::string::npos) << text;
}

TEST(SampleServer, MissingDataIsReportedAndNothingIsServed) {
    // Missing lookups and the log are shared by the whole process, so both are emptied first to
    // make the findings below come from this start alone.
    MissingLookups::clear();
    Log::clearHistory();
    SampleServer server;
    EXPECT_FALSE(server.start("/nonexistent/server-data"));
    EXPECT_TRUE(Log::contains("missing file /nonexistent/server-data/appList_type1.json"));
    EXPECT_FALSE(MissingLookups::empty());
    MissingLookups::clear();
}

}  // namespace
}  // namespace nubo
