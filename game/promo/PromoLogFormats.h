#pragma once

namespace nubo {

// The log line every promotion and policy request writes when its transfer fails; the runner's
// "expect log" and the people reading the log look for this exact text.
inline constexpr const char* kLogHttpFail = "http fail: %s";

}  // namespace nubo
