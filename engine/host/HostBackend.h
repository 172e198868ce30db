#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/host/HostSignature.h"

namespace nubo {

// One argument of a host method: the host's methods take strings and integers (booleans are
// passed as integers 0 and 1).
using HostArg = std::variant<std::string, int>;

// Where host calls go that no in-process method answers: the real host application behind a
// platform boundary. It is asked only with arguments that fit the parsed signature.
class HostBackend {
public:
    virtual ~HostBackend() = default;

    // The method's answer ("" for a method without result), or nothing when the host has no
    // such method or gave no answer; the backend logs why.
    virtual std::optional<std::string> call(const std::string& className, const std::string& name,
                                            const std::string& signature,
                                            const HostSignature& types,
                                            const std::vector<HostArg>& args) = 0;
};

}  // namespace nubo
