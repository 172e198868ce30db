/*
 * Builds paths to fixture files and lets a test skip itself when their folder is absent.
 */
#pragma once

#include <filesystem>
#include <string>

namespace nubo {

// The exported DragonBones sets shared by the team, beside the checkout.
inline std::string dragonBonesFixture(const std::string& relative) {
    return std::string(NUBO_FIXTURES_DIR) + "/dragonbones/" + relative;
}

// The empty relative path yields the dragonbones folder itself; single sets inside it are not
// checked.
inline bool dragonBonesFixturesPresent() {
    return std::filesystem::is_directory(dragonBonesFixture(""));
}

}  // namespace nubo

// A macro because GTEST_SKIP returns from the function it expands in: use it directly in the test
// body, before loading fixtures.
#define NUBO_REQUIRE_DRAGONBONES_FIXTURES()                                            \
    do {                                                                               \
        if (!::nubo::dragonBonesFixturesPresent()) {                                   \
            GTEST_SKIP() << "DragonBones fixtures not found under " NUBO_FIXTURES_DIR; \
        }                                                                              \
    } while (false)
