/*
 * Checks which server addresses are taken and which source wins when several give one. The first
 * test runs a table through the static normalise; the second sends the one shared config object
 * through a chain of configure calls, changing the environment variable on the way, so its steps
 * cannot be reordered.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/promo/NuboServerConfig.h"

namespace nubo {
namespace {

TEST(NuboServerConfig, OnlyPlainHttpBaseAddressesAreAccepted) {
    // A nullopt stands for a refused address. One closing slash is dropped, while a path, a query
    // or a user part refuses the whole address instead of being cut off.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"https://apps.example.org/", "https://apps.example.org"},
        {"http://[::1]:9000", "http://[::1]:9000"},
        {"file:///etc/passwd", std::nullopt},
        {"ftp://host", std::nullopt},
        {"http://", std::nullopt},
        {"http:///", std::nullopt},
        {"http://:80", std::nullopt},
        {"http://host/path", std::nullopt},
        {"http://host?x=1", std::nullopt},
        {"http://user@host", std::nullopt},
        {"http://ho st", std::nullopt},
        {"127.0.0.1:8080", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [address, expected] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(NuboServerConfig::normalise(address), expected);
    }
}

TEST(NuboServerConfig, CommandLineBeatsEnvironmentBeatsDefault) {
    NuboServerConfig& config = NuboServerConfig::getInstance();
    ::setenv(NuboServerConfig::kEnvironmentVariable, "http://env.example:81", 1);

    config.configure(std::string("http://cli.example:82/"));
    EXPECT_EQ(config.urlFor("/port/api/appList?type=1"),
              "http://cli.example:82/port/api/appList?type=1");

    Log::clearHistory();
    // A refused command-line address does not leave cli.example from the earlier call in force;
    // the choice falls through to the environment.
    config.configure(std::string("file:///etc/passwd"));
    EXPECT_EQ(config.baseUrl(), "http://env.example:81");
    EXPECT_TRUE(Log::contains("server address ignored, not http(s)://host: file:///etc/passwd"));

    config.configure(std::nullopt);
    EXPECT_EQ(config.baseUrl(), "http://env.example:81");

    ::unsetenv(NuboServerConfig::kEnvironmentVariable);
    config.configure(std::nullopt);
    EXPECT_EQ(config.baseUrl(), NuboServerConfig::kDefaultBaseUrl);
}

}  // namespace
}  // namespace nubo
