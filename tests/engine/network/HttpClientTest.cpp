/*
 * Drives HttpClient against a server on this machine whose routes answer well, badly, late or not
 * at all. Requests start with get(), and their answers reach the callback from poll(), while the
 * route handlers run on the server's threads. The suite's setup has to come first, since url()
 * reads the address of the started server. The tests cover the outcome reported for each kind of
 * answer, refused addresses, cancelling, the bounded wait and sending again from inside a
 * callback.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/LoopbackHttpServer.h"
#include "engine/network/HttpClient.h"
#include "support/PollUntilIdle.h"

namespace nubo {
namespace {

// One server for the whole suite, answering each path in a way a real server can go wrong.
class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new LoopbackHttpServer();
        httplib::Server& routes = server_->routes();
        routes.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        routes.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        routes.Get("/silent", [](const httplib::Request&, httplib::Response& res) {
            // Holds the answer back until the suite ends, well past the client's timeout.
            while (!releaseSilent_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            res.set_content("late", "text/plain");
        });
        routes.Get(R"(/slow/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The number in the path is both the delay in milliseconds and the body, so a test can
            // set the order of finishing and still tell the answers apart.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.matches[1])));
            res.set_content(req.matches[1], "text/plain");
        });
        // Over the body cap, once with its length announced and once in chunks without one.
        routes.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(HttpClient::kMaxBodyBytes + 1, 'x'), "text/plain");
        });
        routes.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain",
                                             [](size_t offset, httplib::DataSink& sink) {
                                                 // The cap of 16777216 bytes equals 256 pieces of 64
                                                 // KiB. At that offset this test is still false, so a
                                                 // 257th piece goes out and carries the body past the
                                                 // cap; with >= it would stop right at the cap.
                                                 if (offset > HttpClient::kMaxBodyBytes) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::string piece(64 * 1024, 'x');
                                                 return sink.write(piece.data(), piece.size());
                                             });
        });
        routes.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(100, "text/plain",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The header announces 100 bytes, but only 10 are sent.
                                         // The next call comes with offset 10 and returns false,
                                         // which breaks off the transfer after the 200 status has
                                         // gone out.
                                         if (offset == 0) {
                                             sink.write("0123456789", 10);
                                             return true;
                                         }
                                         return false;
                                     });
        });
        routes.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        routes.Get(R"(/chain/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // Each hop counts down by one, so /chain/3 takes three redirects to reach the final
            // text and /chain/4 takes four.
            int left = std::stoi(req.matches[1]);
            if (left == 0) {
                res.set_content("end of chain", "text/plain");
            } else {
                res.set_redirect("/chain/" + std::to_string(left - 1));
            }
        });
        ASSERT_TRUE(server_->start());

        // Starting and then stopping a second server yields a port where nothing listens any more,
        // so connecting there is refused at once instead of timing out.
        LoopbackHttpServer closed;
        ASSERT_TRUE(closed.start());
        closedPortUrl_ = closed.baseUrl() + "/ok";
        closed.stop();
    }

    static void TearDownTestSuite() {
        // Has to be set before the server goes, because a handler still in the /silent loop leaves
        // only when it sees this flag. It is atomic since that handler reads it on a server
        // thread.
        releaseSilent_ = true;
        delete server_;
        server_ = nullptr;
    }

    static std::string url(const std::string& path) { return server_->baseUrl() + path; }

    // Fetches one URL and returns what the callback saw, checking it is called exactly once.
    static HttpResponse fetch(HttpClient& client, const std::string& target) {
        std::vector<HttpResponse> seen;
        client.get(target, "tag", [&](const HttpResponse& r) { seen.push_back(r); });
        // The callback writes to the local list, so polling has to go on until nothing is pending
        // before this function returns.
        pollUntilIdle(client);
        EXPECT_EQ(seen.size(), 1u);
        return seen.empty() ? HttpResponse{} : seen.front();
    }

    static inline LoopbackHttpServer* server_ = nullptr;
    static inline std::atomic<bool> releaseSilent_ = false;
    static inline std::string closedPortUrl_;
};

// The error is given by its beginning only. A body of nullopt is not compared at all, while an
// empty string demands an empty body.
struct OutcomeCase {
    const char* name;
    std::string target;
    bool succeeded;
    long responseCode;
    const char* errorStart;
    std::optional<std::string> body;
};

TEST_F(HttpClientTest, EachServerBehaviourGivesItsOutcome) {
    // Built inside the test because url() needs the running server. Several rows pair status 200
    // with a failure: the status alone does not decide the outcome, the body must also arrive
    // whole and within the cap.
    const std::vector<OutcomeCase> cases = {
        {"200 with body", url("/ok"), true, 200, "", "hello"},
        {"server error", url("/fail"), false, 500, "HTTP 500", "oops"},
        {"refused connection", closedPortUrl_, false, 0, "connection refused", ""},
        {"never answers", url("/silent"), false, 0, "timed out after 1 s", ""},
        {"truncated body", url("/truncated"), false, 200, "body truncated", std::nullopt},
        {"redirect to file", url("/to-file"), false, 302,
         "redirect to a scheme other than http or https refused", ""},
        {"three redirects", url("/chain/3"), true, 200, "", "end of chain"},
        {"four redirects", url("/chain/4"), false, 302, "more than 3 redirects", std::nullopt},
        {"announced body over the cap", url("/huge"), false, 200, "body larger than 16777216",
         std::nullopt},
        {"chunked body over the cap", url("/huge-chunked"), false, 200, "body larger than 16777216",
         std::nullopt},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        HttpClient client;
        client.setTimeouts(1, 1);
        HttpResponse r = fetch(client, c.target);
        EXPECT_EQ(r.tag, "tag");
        EXPECT_EQ(r.succeeded, c.succeeded);
        EXPECT_EQ(r.responseCode, c.responseCode);
        // Searching backwards from position 0 can match only at the start, so this is a
        // starts-with test. An empty prefix matches any text, which is why a success is checked
        // separately for an empty error.
        EXPECT_EQ(r.errorBuffer.rfind(c.errorStart, 0), 0u) << r.errorBuffer;
        if (c.succeeded) {
            EXPECT_EQ(r.errorBuffer, "");
        }
        if (c.body) {
            EXPECT_EQ(r.body, *c.body);
        }
    }
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetchedAndRefusalsArriveOnPoll) {
    const std::vector<std::string> refused = {"file:///etc/passwd", "FILE:///etc/hostname",
                                              "ftp://127.0.0.1/x",  "gopher://127.0.0.1/",
                                              "/port/api/appList",  ""};
    for (const std::string& target : refused) {
        SCOPED_TRACE(target);
        HttpClient client;
        std::vector<HttpResponse> seen;
        client.get(target, "icon", [&](const HttpResponse& r) { seen.push_back(r); });
        EXPECT_TRUE(seen.empty()) << "a refusal must not call back from inside get()";
        // A refusal is held like an unanswered request: it counts as pending until poll() delivers
        // it.
        EXPECT_EQ(client.pendingCount(), 1u);
        client.poll();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_FALSE(seen[0].succeeded);
        EXPECT_EQ(seen[0].tag, "icon");
        EXPECT_EQ(seen[0].body, "");
        EXPECT_NE(seen[0].errorBuffer, "");
        EXPECT_EQ(client.pendingCount(), 0u);
    }
}

TEST_F(HttpClientTest, CancelledRequestsNeverCallBack) {
    HttpClient client;
    int calls = 0;
    // Three kinds are cancelled together: a transfer that gets no answer, one that would finish
    // quickly and a refusal waiting for poll().
    client.get(url("/silent"), "a", [&](const HttpResponse&) { ++calls; });
    client.get(url("/ok"), "b", [&](const HttpResponse&) { ++calls; });
    client.get("file:///etc/passwd", "c", [&](const HttpResponse&) { ++calls; });
    EXPECT_EQ(client.pendingCount(), 3u);
    client.cancelAll();
    EXPECT_EQ(client.pendingCount(), 0u);
    // Fifty rounds of 2 ms give at least 100 ms, time for the answer of /ok to turn up if it were
    // still wanted.
    for (int i = 0; i < 50; ++i) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, DestroyingTheClientDropsRequestsInFlight) {
    int calls = 0;
    {
        HttpClient client;
        client.get(url("/silent"), "a", [&](const HttpResponse&) { ++calls; });
        client.poll();
    }
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, CancelFromACallbackStopsTheRestOfTheDelivery) {
    HttpClient client;
    std::vector<std::string> delivered;
    auto cancelling = [&](const HttpResponse& r) {
        delivered.push_back(r.tag);
        client.cancelAll();
    };
    // Both are refused without a transfer, so both are ready in the same poll(). The first
    // callback cancels in the middle of that delivery, and the second must be dropped although it
    // is next in line.
    client.get("file:///a", "first", cancelling);
    client.get("file:///b", "second", cancelling);
    client.poll();
    EXPECT_EQ(delivered, std::vector<std::string>{"first"});
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, WaitingLetsTransfersFinishAndAnswersArriveInRequestOrder) {
    using Clock = std::chrono::steady_clock;
    HttpClient client;
    std::vector<std::string> delivered;
    auto record = [&](const HttpResponse& r) { delivered.push_back(r.tag + ":" + r.body); };
    // Finishing order differs from asking order: early needs about 10 ms, late about 150 ms, and
    // the refusal no transfer at all.
    client.get(url("/slow/150"), "late", record);
    client.get(url("/slow/10"), "early", record);
    client.get("file:///etc/passwd", "refused", record);
    client.get(url("/silent"), "silent", record);

    const double bound = 0.4;
    auto begin = Clock::now();
    client.waitForTransfers(bound);
    const double first = std::chrono::duration<double>(Clock::now() - begin).count();
    // The silent server holds the wait to its bound, and no further.
    EXPECT_GE(first, bound);
    EXPECT_LT(first, bound + 1.5);
    EXPECT_TRUE(delivered.empty()) << "waiting never calls back";

    client.poll();
    // One poll() hands over what has finished, in the order of the get() calls. The refusal has an
    // empty body, hence nothing after its colon.
    EXPECT_EQ(delivered, (std::vector<std::string>{"late:150", "early:10", "refused:"}));
    EXPECT_EQ(client.pendingCount(), 1u);

    // The silent transfer has had its wait: later frames go on at once while it runs.
    begin = Clock::now();
    client.waitForTransfers(bound);
    // Half the bound is 0.2 s, so a second full wait of 0.4 s would fail here.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - begin).count(), bound / 2);
    client.cancelAll();
}

TEST_F(HttpClientTest, CallbackMayResendAfterFailure) {
    HttpClient client;
    std::vector<long> codes;
    // A std::function and not auto, because the lambda passes itself on by name. It is captured by
    // reference and has to outlive the polling below.
    std::function<void(const HttpResponse&)> onResponse = [&](const HttpResponse& r) {
        codes.push_back(r.responseCode);
        if (!r.succeeded) {
            // The size already includes the answer just pushed: at 1 and 2 this asks for /fail
            // again, at 3 for /ok. With the first request that makes three times 500 and then 200,
            // and a success sends nothing more, so the polling can end.
            client.get(codes.size() < 3 ? url("/fail") : url("/ok"), "retry", onResponse);
        }
    };
    client.get(url("/fail"), "retry", onResponse);
    pollUntilIdle(client);
    EXPECT_EQ(codes, (std::vector<long>{500, 500, 500, 200}));
}

}  // namespace
}  // namespace nubo
