/*
 * Exercises the table through which engine code calls methods of its host. A method is registered
 * under a class, a name and a signature; a call looks it up by all three, hands over its arguments
 * and brings back a string, and leaves a record whether or not a method was found. Registrations
 * and records live in one shared instance, so the fixture empties both around each test. The log
 * history is not emptied, so tests note its size first and look only at what was added.
 */
#include "engine/host/HostCalls.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"

namespace nubo {
namespace {

constexpr const char* kActivity = "org/nubo/lib/AppActivity";

class HostCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host().clearMethods();
        host().clearCalls();
    }
    // Some registered lambdas hold references to locals of the test body, so they are dropped here
    // before another test could call them.
    void TearDown() override {
        host().clearMethods();
        host().clearCalls();
    }
    static HostCalls& host() { return HostCalls::getInstance(); }

    // Log lines written since the given point of the history.
    static std::vector<std::string> linesSince(std::size_t start) {
        // `start` must be a history size taken earlier, with no clearing in between, or the range
        // would begin past the end.
        const auto& all = Log::history();
        return std::vector<std::string>(all.begin() + static_cast<long>(start), all.end());
    }
};

TEST_F(HostCallsTest, RegisteredMethodGetsItsArgumentsAndAnswers) {
    std::vector<HostArg> received;
    // The signature is in JNI notation: a string and an int go in, a string comes back.
    host().registerMethod(kActivity, "openApp", "(Ljava/lang/String;I)Ljava/lang/String;",
                          [&](const std::vector<HostArg>& args) {
                              received = args;
                              return std::string("opened");
                          });
    std::vector<HostArg> args{std::string("com.example.app"), 3};
    HostCallResult result =
        host().call(kActivity, "openApp", "(Ljava/lang/String;I)Ljava/lang/String;", args);

    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.value, "opened");
    EXPECT_EQ(received, args);
    ASSERT_EQ(host().calls().size(), 1u);
    const HostCallRecord& record = host().calls()[0];
    EXPECT_EQ(record.className, kActivity);
    EXPECT_EQ(record.signature, "(Ljava/lang/String;I)Ljava/lang/String;");
    EXPECT_EQ(record.args, args);
    EXPECT_TRUE(record.found);
    EXPECT_TRUE(host().wasCalled("openApp"));
    EXPECT_FALSE(host().wasCalled("showBanner"));
}

TEST_F(HostCallsTest, TheCallLogKeepsItsRecentPartInALongSession) {
    host().registerMethod(kActivity, "tick", "(I)V", [](const auto&) { return std::string(); });
    // Ten calls more than the limit force old records out. The newest must survive, and its
    // argument is total - 1 because i starts at 0.
    const int total = static_cast<int>(HostCalls::kCallLogLimit) + 10;
    for (int i = 0; i < total; ++i) {
        host().call(kActivity, "tick", "(I)V", {i});
    }
    EXPECT_LE(host().calls().size(), HostCalls::kCallLogLimit);
    EXPECT_EQ(host().calls().back().args, std::vector<HostArg>{total - 1});
}

TEST_F(HostCallsTest, CallsThatFindNoMethodLogOneLineAndAreRecorded) {
    int runs = 0;
    host().registerMethod(kActivity, "showBanner", "(I)V", [&](const std::vector<HostArg>&) {
        ++runs;
        return std::string();
    });
    struct Case {
        std::string className, name, signature;
        std::vector<HostArg> args;
        const char* expectedLog;
    };
    // The first three cases each differ from the registration in one part: class, name, then
    // signature. The last three match it but pass a string for the int, no argument, and one too
    // many.
    const Case cases[] = {
        {"org/nubo/lib/Other", "showBanner", "(I)V", {1}, HostCalls::kNotFoundLog},
        {kActivity, "hideBanner", "(I)V", {1}, HostCalls::kNotFoundLog},
        {kActivity, "showBanner", "(Z)V", {1}, HostCalls::kNotFoundLog},
        {kActivity, "showBanner", "(I)V", {std::string("1")}, "do not fit"},
        {kActivity, "showBanner", "(I)V", {}, "do not fit"},
        {kActivity, "showBanner", "(I)V", {1, 2}, "do not fit"},
    };
    for (const Case& c : cases) {
        std::size_t start = Log::history().size();
        HostCallResult result = host().call(c.className, c.name, c.signature, c.args);
        EXPECT_FALSE(result.found) << c.name << c.signature;
        std::vector<std::string> lines = linesSince(start);
        // An ASSERT, since lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.expectedLog), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.name), std::string::npos) << lines[0];
        EXPECT_FALSE(host().calls().back().found);
        EXPECT_EQ(host().calls().back().args, c.args);
    }
    // Arguments are checked before the method runs, so even the matching cases never reach the
    // lambda.
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(host().calls().size(), std::size(cases));
    host().clearCalls();
    EXPECT_TRUE(host().calls().empty());
}

TEST_F(HostCallsTest, MethodsWithUnsupportedSignaturesAreNotRegistered) {
    // In turn: empty, no opening bracket, a long parameter, no return type, two return types, a
    // class name without its semicolon, and an array return.
    const char* signatures[] = {"", "I)V", "(J)V", "(I)", "(I)VV", "(Ljava/lang/String)V", "(I)[B"};
    for (const char* signature : signatures) {
        std::size_t start = Log::history().size();
        host().registerMethod(kActivity, "m", signature,
                              [](const std::vector<HostArg>&) { return std::string(); });
        // Counted before the call below, which may log a line of its own.
        EXPECT_EQ(linesSince(start).size(), 1u) << signature;
        EXPECT_FALSE(host().call(kActivity, "m", signature).found) << signature;
    }
    // The signature is valid here; the empty function alone keeps the method from being found.
    host().registerMethod(kActivity, "m", "()V", nullptr);
    EXPECT_FALSE(host().call(kActivity, "m", "()V").found);
}

TEST_F(HostCallsTest, MethodCallingTheHostAgainIsLoggedFirst) {
    host().registerMethod(kActivity, "outer", "()V", [](const std::vector<HostArg>&) {
        host().call(kActivity, "inner", "()V");
        return std::string();
    });
    host().call(kActivity, "outer", "()V");
    ASSERT_EQ(host().calls().size(), 2u);
    // The record is added before the method runs. Added afterwards, "inner" would come first,
    // since it finishes inside "outer".
    EXPECT_EQ(host().calls()[0].name, "outer");
    EXPECT_EQ(host().calls()[1].name, "inner");
}

}  // namespace
}  // namespace nubo
