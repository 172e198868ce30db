#pragma once

#include <string>

namespace nubo {

// What a finished GET hands to its callback. A response succeeds only when the transfer completed
// and the server answered with a 2xx status; otherwise errorBuffer says why in a readable text.
struct HttpResponse {
    std::string tag;
    bool succeeded = false;
    // The HTTP status of the last answer received, 0 when none arrived.
    long responseCode = 0;
    std::string errorBuffer;
    std::string body;
};

}  // namespace nubo
