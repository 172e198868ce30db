#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/RunnerOptions.h"
#include "engine/math/Color4B.h"
#include "engine/platform/TestTempDir.h"

namespace nubo::test {

// `nubo --headless --strict --set yinsi_agree=true --script content/scripts/NAME` on the built
// sample content and its embedded server, with the data and the shots in a temporary folder and
// the game's singletons back at a fresh launch.
class ScriptRunTest : public ::testing::Test {
protected:
    void useScript(const std::string& name);
    void TearDown() override;

    // A pixel of a shot, y counted up from the bottom as the game counts it.
    Color4B shotPixel(const std::string& shot, int x, int y) const;

    TestTempDir dir_;
    RunnerOptions options_;
};

}  // namespace nubo::test
