#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

namespace nubo::test {

// Any text as a test case's name: letters and digits kept, every other run of characters one
// '_' ("drift 40 sideways" gives "drift_40_sideways"); an empty text is "empty".
inline std::string caseName(std::string_view text) {
    std::string name;
    bool gap = false;
    for (char c : text) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (keep) {
            name += c;
        } else if (!gap) {
            name += '_';
        }
        gap = !keep;
    }
    return name.empty() ? "empty" : name;
}

// A number as it prints, as a name ("29.5" gives "29_5").
inline std::string numberName(float value) {
    std::ostringstream text;
    text << value;
    return caseName(text.str());
}

// A time in whole milliseconds ("250ms").
inline std::string millis(float seconds) {
    return std::to_string(std::lround(seconds * 1000)) + "ms";
}

// A skeleton animation's play count: below zero the one its data gives, zero for ever.
inline std::string playTimesName(int playTimes) {
    if (playTimes < 0) {
        return "AsInData";
    }
    return playTimes == 0 ? "Forever" : std::to_string(playTimes) + "Times";
}

// Names every case of a parametrised suite after one text member of its parameter:
// INSTANTIATE_TEST_SUITE_P(Cases, Suite, testing::Values(...), test::namedBy(&Case::label)).
template <class Param, class Text>
auto namedBy(Text Param::*member) {
    return [member](const testing::TestParamInfo<Param>& info) {
        return caseName(info.param.*member);
    };
}

}  // namespace nubo::test
