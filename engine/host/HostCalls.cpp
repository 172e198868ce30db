#include "engine/host/HostCalls.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/base/Log.h"

namespace nubo {
namespace {

enum class ParamKind { Integer, String };

constexpr std::string_view kStringType = "Ljava/lang/String;";

// Reads one type at the front of rest and removes it; nothing when it is not a supported type.
std::optional<ParamKind> takeType(std::string_view& rest) {
    if (!rest.empty() && (rest.front() == 'I' || rest.front() == 'Z')) {
        rest.remove_prefix(1);
        return ParamKind::Integer;
    }
    if (rest.substr(0, kStringType.size()) == kStringType) {
        rest.remove_prefix(kStringType.size());
        return ParamKind::String;
    }
    return std::nullopt;
}

// The parameter kinds of a signature, or nothing when it is malformed or uses other types.
std::optional<std::vector<ParamKind>> parameterKinds(std::string_view signature) {
    if (signature.empty() || signature.front() != '(') {
        return std::nullopt;
    }
    std::string_view rest = signature.substr(1);
    std::vector<ParamKind> kinds;
    while (!rest.empty() && rest.front() != ')') {
        std::optional<ParamKind> kind = takeType(rest);
        if (!kind) {
            return std::nullopt;
        }
        kinds.push_back(*kind);
    }
    if (rest.empty()) {
        return std::nullopt;
    }
    rest.remove_prefix(1);
    if (rest == "V" || (takeType(rest) && rest.empty())) {
        return kinds;
    }
    return std::nullopt;
}

bool argsFit(const std::vector<HostArg>& args, const std::vector<ParamKind>& kinds) {
    return std::equal(args.begin(), args.end(), kinds.begin(), kinds.end(),
                      [](const HostArg& arg, ParamKind kind) {
                          return std::holds_alternative<int>(arg) == (kind == ParamKind::Integer);
                      });
}

}  // namespace

HostCalls& HostCalls::getInstance() {
    static HostCalls instance;
    return instance;
}

void HostCalls::registerMethod(const std::string& className, const std::string& name,
                               const std::string& signature, Method method) {
    if (!method || !parameterKinds(signature)) {
        Log::print("host method %s.%s %s not registered: empty method or unsupported signature",
                   className.c_str(), name.c_str(), signature.c_str());
        return;
    }
    methods_[Key(className, name, signature)] = std::move(method);
}

void HostCalls::clearMethods() {
    methods_.clear();
}

HostCallResult HostCalls::call(const std::string& className, const std::string& name,
                               const std::string& signature, const std::vector<HostArg>& args) {
    HostCallResult result;
    // A copy, so that a method may change the registry while it runs.
    Method method;
    auto found = methods_.find(Key(className, name, signature));
    if (found == methods_.end()) {
        Log::print("%s: %s.%s %s", kNotFoundLog, className.c_str(), name.c_str(),
                   signature.c_str());
    } else if (!argsFit(args, *parameterKinds(signature))) {
        Log::print("host method %s.%s %s called with arguments that do not fit its signature",
                   className.c_str(), name.c_str(), signature.c_str());
    } else {
        method = found->second;
        result.found = true;
    }
    // The call is logged before the method runs, so that calls the method makes in turn come
    // after it in the log.
    // The log is for tests and scripts; a long session keeps only its recent part.
    if (calls_.size() >= kCallLogLimit) {
        calls_.erase(calls_.begin(), calls_.begin() + kCallLogLimit / 2);
    }
    calls_.push_back({className, name, signature, args, result.found});
    if (result.found) {
        result.value = method(args);
    }
    return result;
}

void HostCalls::clearCalls() {
    calls_.clear();
}

bool HostCalls::wasCalled(const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const HostCallRecord& record) { return record.name == name; });
}

}  // namespace nubo
