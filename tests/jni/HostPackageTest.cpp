/*
 * Checks how a host app's package and bridge names become the slash-separated class paths that JNI
 * expects, with defaults for missing or malformed values.
 */
#include "jni/HostPackage.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"

namespace nubo {
namespace {

TEST(HostPackage, DefaultsWithoutProperties) {
    HostPackage package = HostPackage::fromProperties(std::nullopt, std::nullopt);
    EXPECT_EQ(package.bridgeClassPath(), "org/nubo/host/NuboBridge");
    EXPECT_EQ(package.classPath("ADBannerManager"), "org/nubo/host/ADBannerManager");
}

TEST(HostPackage, TakesTheHostsPackageAndBridge) {
    HostPackage package = HostPackage::fromProperties("com.example.my_app2", "GameBridge");
    // Dots turn into slashes; digits and underscores inside a name part are allowed.
    EXPECT_EQ(package.bridgeClassPath(), "com/example/my_app2/GameBridge");
    EXPECT_EQ(package.classPath(HostPackage::kGameClass), "com/example/my_app2/NuboGame");
}

// A property is text from outside: only Java names reach FindClass.
TEST(HostPackage, ValuesThatAreNotJavaNamesFallBackToTheDefaultWithALogLine) {
    // Each row has one bad value beside a default one, so the same default path is expected
    // throughout.
    const std::pair<std::string, std::string> bad[] = {
        {"", "NuboBridge"},
        {"com..example", "NuboBridge"},
        {"com.example.", "NuboBridge"},
        {"1com.example", "NuboBridge"},
        {"com/example", "NuboBridge"},
        {"org.nubo.host", "a.B"},
        {"org.nubo.host", "[B"},
        {"org.nubo.host", ""},
        {"com.exa mple", "NuboBridge"},
    };
    for (const auto& [packageName, bridge] : bad) {
        // The history is cleared per row so that the count of 1 belongs to this row alone: the bad
        // value logs once and its valid partner adds nothing.
        Log::clearHistory();
        HostPackage package = HostPackage::fromProperties(packageName, bridge);
        EXPECT_EQ(package.bridgeClassPath(), "org/nubo/host/NuboBridge") << packageName << bridge;
        EXPECT_EQ(Log::history().size(), 1u) << packageName << " " << bridge;
    }
}

}  // namespace
}  // namespace nubo
