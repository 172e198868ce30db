#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "game/promo/APP_TYPE.h"

namespace nubo {

// Reads the apps of an app-list answer, `{"data":{"apps":[{...}, ...]}}`, with each record's
// seven keys (a missing or mistyped integer reads 0, a string the empty text; other keys are
// ignored). The reading stops where the apps array ends, or once `maxEntries` entries are
// read, so the time it takes is bounded by what is kept, not by the size of the body; nesting
// costs no stack, so no body can exhaust it.
class AppListReader {
public:
    enum class Outcome {
        // Not JSON, or no object `data` holding an array `apps`.
        NoApps,
        Complete,
        // The array holds more than maxEntries entries; the first maxEntries are kept.
        Truncated,
    };

    struct Result {
        Outcome outcome = Outcome::NoApps;
        // In order; an entry that is not an object is kept as nullopt.
        std::vector<std::optional<APP_TYPE>> entries;
    };

    static Result read(std::string_view body, std::size_t maxEntries);
};

}  // namespace nubo
