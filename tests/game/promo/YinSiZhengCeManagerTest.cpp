/*
 * Tests how policy HTML becomes plain lines and which server responses may replace the stored
 * text. Splitting and cleaning are checked on their own as static functions, while decoding is
 * checked through the text the manager keeps. The response tests send a real request to a local
 * server and wait until the HTTP client is idle, then compare the stored text and the log. The
 * manager and the log are shared, so these tests set the text and clear the log before each check.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/LoopbackHttpServer.h"
#include "engine/base/Log.h"
#include "engine/network/HttpClient.h"
#include "game/promo/NuboServerConfig.h"
#include "game/promo/YinSiZhengCeManager.h"
#include "support/PollUntilIdle.h"

namespace nubo {
namespace {

struct TextCase {
    std::string input;
    std::string expected;
};

TEST(YinSiZhengCeManager, DecodingTurnsPolicyHtmlIntoLines) {
    // "<p>A</p><p>B&amp;C</p>" splits into "<p>A" and "<p>B&amp;C", which clean up to "A" and "B
    // C", each ended by a newline. Only the exact spellings "</p>" and "<br/>" break a line;
    // "<br>", "<br />" and "</P>" just vanish as tags.
    const std::vector<TextCase> cases = {
        {"A", "A\n"},
        {"A</p>B", "A\nB\n"},
        {"A</p>B</p>", "A\nB\n"},
        {"</p>A", "\nA\n"},
        {"A<br/><br/>B", "A\n\nB\n"},
        {"<p>A</p><p>B&amp;C</p>", "A\nB C\n"},
        {"<p>One<br/>Two</p><p>Three</p>", "One\nTwo\nThree\n"},
        {"A<br>B<br />C</P>D", "ABCD\n"},
        {"", "\n"},
    };
    YinSiZhengCeManager* manager = YinSiZhengCeManager::getInstance();
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input);
        manager->decodeNeiRong(c.input);
        EXPECT_EQ(manager->getYinSiNeiRong(), c.expected);
    }
}

TEST(YinSiZhengCeManager, SplittingKeepsInnerEmptyPiecesAndDropsAnEmptyTail) {
    // At most one empty piece is dropped from the end: "</p></p>" has three empty pieces and keeps
    // two. An empty text still gives one empty piece, which is why decoding it yields a single
    // newline.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"A</p>B</p>", {"A", "B"}},     {"</p>A", {"", "A"}}, {"A", {"A"}},           {"", {""}},
        {"A</p></p>B", {"A", "", "B"}}, {"</p>", {""}},       {"</p></p>", {"", ""}},
    };
    for (const auto& [text, pieces] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQie(text, "</p>"), pieces);
    }
}

TEST(YinSiZhengCeManager, CleaningRemovesTagsAndTurnsEntitiesIntoBlanks) {
    // A tag runs from the first "<" to the first ">", so "<<b>>" leaves ">", and without a ">" the
    // text stays whole. A ";" ahead of the first "&" cuts the text at the "&" and leaves one
    // blank, or two when it stands right before it.
    const std::vector<TextCase> cases = {
        {"<p style=x>Hello&nbsp;world", "Hello world"},
        {"x&nbsp;y", "x y"},
        {"x <b>bold</b> y", "x bold y"},
        {"&amp;&lt;", "  "},
        {"a&b", "a&b"},
        {"unclosed <b", "unclosed <b"},
        {"<<b>>", ">"},
        // The first ">" two or more bytes before the first "<" cuts the line at the "<".
        {"a>b<c", "a>b"},
        // The first ">" right before the first "<" is treated the same way, so the pass ends.
        {"a><b>c", "a>"},
        {"><", ">"},
        {"a;b&c", "a;b "},
        {";&x", ";  "},
        {"x;&amp;y", "x;  "},
        {std::string(10000, '<'), std::string(10000, '<')},
    };
    for (const TextCase& c : cases) {
        // Shortened so that a failure does not print the input of 10000 characters.
        SCOPED_TRACE(c.input.substr(0, 40));
        EXPECT_EQ(YinSiZhengCeManager::decodeNeiRongQu(c.input), c.expected);
    }
}

struct ResponseCase {
    const char* name;
    int status;
    std::string body;
    // Nothing when the stored text must stay as it was.
    std::optional<std::string> stored;
    // When empty, the case demands that nothing at all is logged.
    std::string logged;
};

TEST(YinSiZhengCeManager, ResponsesFromTheServerReplaceTheTextOnlyWhenGood) {
    const std::string before = "earlier text\n";
    // Empty content is a good answer and replaces the text with one newline. Bodies of the wrong
    // shape are dropped without a log line, while an HTTP error is logged.
    const std::vector<ResponseCase> cases = {
        {"good body", 200, R"({"code":1,"data":{"p_content":"<p>A</p><p>B&amp;C</p>"}})",
         "A\nB C\n", "http yinsizhengce neirong:<p>A</p><p>B&amp;C</p>"},
        {"empty content", 200, R"({"data":{"p_content":""}})", "\n", "http yinsizhengce neirong:"},
        {"bad json", 200, "<html>not json</html>", std::nullopt, ""},
        {"top level array", 200, R"([{"data":{"p_content":"x"}}])", std::nullopt, ""},
        {"no data", 200, R"({"code":1})", std::nullopt, ""},
        {"data not an object", 200, R"({"data":"x"})", std::nullopt, ""},
        {"no content", 200, R"({"data":{"p_title":"x"}})", std::nullopt, ""},
        {"content not a string", 200, R"({"data":{"p_content":5}})", std::nullopt, ""},
        {"server error", 500, R"({"data":{"p_content":"x"}})", std::nullopt, "http fail: HTTP 500"},
    };
    YinSiZhengCeManager* manager = YinSiZhengCeManager::getInstance();
    for (const ResponseCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server;
        server.routes().Get("/port/api/protocal",
                            [&](const httplib::Request& req, httplib::Response& res) {
                                // Any other p_type gets 404, so the good cases also prove that the
                                // request carries the right parameter.
                                res.status = req.get_param_value("p_type") == "1" ? c.status : 404;
                                res.set_content(c.body, "application/json");
                            });
        ASSERT_TRUE(server.start());
        NuboServerConfig::getInstance().configure(server.baseUrl());
        // The manager outlives each case, so its text is put back; otherwise a result left by the
        // case before could pass.
        manager->setYinSiNeiRong(before);
        Log::clearHistory();

        manager->addYinSiHttp();
        // The answer arrives later, so the checks must wait until the client has nothing left to
        // do.
        pollUntilIdle(HttpClient::getInstance());

        EXPECT_EQ(manager->getYinSiNeiRong(), c.stored.value_or(before));
        if (c.logged.empty()) {
            EXPECT_TRUE(Log::history().empty());
        } else {
            EXPECT_TRUE(Log::contains(c.logged)) << "missing log line: " << c.logged;
        }
    }
    // The setting outlives this test, so the address of a stopped server must not stay in it.
    NuboServerConfig::getInstance().configure(std::nullopt);
}

TEST(YinSiZhengCeManager, OtherTagsAndMissingResponsesLeaveTheTextAlone) {
    YinSiZhengCeManager* manager = YinSiZhengCeManager::getInstance();
    manager->setYinSiNeiRong("kept\n");
    Log::clearHistory();

    HttpResponse other;
    // The body would be a good answer, so only the foreign tag can keep it out. Such a response is
    // not even logged.
    other.tag = "http_xin_app";
    other.succeeded = true;
    other.body = R"({"data":{"p_content":"replaced"}})";
    manager->onResponseCallback(&other);
    EXPECT_TRUE(Log::history().empty());

    // A null response counts as a failure without a reason, so the log line ends after the colon.
    manager->onResponseCallback(nullptr);
    EXPECT_EQ(Log::history(), std::vector<std::string>{"http fail: "});
    EXPECT_EQ(manager->getYinSiNeiRong(), "kept\n");
}

}  // namespace
}  // namespace nubo
