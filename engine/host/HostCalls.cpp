/*
 * Answers calls to the host application by class, name and signature: a registered method comes
 * first, the backend second, and a call that neither answers yields a result with found false. A
 * call is recorded in the log, dispatched, and its record then updated with the outcome. Because
 * the log is trimmed from the front, dropped_ is what links a record's lifetime position to its
 * current index.
 */
#include "engine/host/HostCalls.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace nubo {
namespace {

bool argsFit(const std::vector<HostArg>& args, const std::vector<HostType>& types) {
    // This form of equal also compares lengths, so a missing or extra argument fails. Booleans
    // count as integers: for "(Ljava/lang/String;I)V" the arguments {"a", 3} fit and {3, "a"} do
    // not.
    return std::equal(args.begin(), args.end(), types.begin(), types.end(),
                      [](const HostArg& arg, HostType type) {
                          bool isString = type == HostType::String;
                          return std::holds_alternative<std::string>(arg) == isString;
                      });
}

}  // namespace

HostCalls& HostCalls::getInstance() {
    static HostCalls instance;
    return instance;
}

void HostCalls::registerMethod(const std::string& className, const std::string& name,
                               const std::string& signature, Method method) {
    // A refused registration leaves an earlier method under the same key in place.
    if (!method || !HostSignature::parse(signature)) {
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
    // The call is logged before the method runs, so that calls the method makes in turn come
    // after it in the log; what the backend finds is filled in when it returns.
    // The log is for tests and scripts; a long session keeps only its recent part.
    if (calls_.size() >= kCallLogLimit) {
        calls_.erase(calls_.begin(), calls_.begin() + kCallLogLimit / 2);
        dropped_ += kCallLogLimit / 2;
    }
    // Counts from the first call ever logged: with 10000 dropped and 10000 kept, the position is
    // 20000.
    std::size_t position = dropped_ + calls_.size();
    calls_.push_back({className, name, signature, args, false});
    HostCallResult result = dispatch(className, name, signature, args);
    // Nested calls may have trimmed this record, or the method may have cleared the log; the
    // position is then below dropped_.
    if (position >= dropped_) {
        calls_[position - dropped_].found = result.found;
    }
    return result;
}

HostCallResult HostCalls::dispatch(const std::string& className, const std::string& name,
                                   const std::string& signature, const std::vector<HostArg>& args) {
    HostCallResult result;
    std::optional<HostSignature> types = HostSignature::parse(signature);
    if (!types || !argsFit(args, types->parameters)) {
        Log::print("host method %s.%s %s called with arguments that do not fit its signature",
                   className.c_str(), name.c_str(), signature.c_str());
        return result;
    }
    auto found = methods_.find(Key(className, name, signature));
    if (found != methods_.end()) {
        // A copy, so that a method may change the registry while it runs.
        Method method = found->second;
        result.found = true;
        result.value = method(args);
    } else if (backend_) {
        std::optional<std::string> answer =
            backend_->call(className, name, signature, *types, args);
        // An empty string from the backend still counts as found; only nullopt does not.
        result.found = answer.has_value();
        result.value = answer.value_or("");
    } else {
        Log::print("%s: %s.%s %s", kNotFoundLog, className.c_str(), name.c_str(),
                   signature.c_str());
    }
    return result;
}

void HostCalls::clearCalls() {
    // Counting cleared records as dropped keeps a call still running from marking a later record.
    dropped_ += calls_.size();
    calls_.clear();
}

bool HostCalls::wasCalled(const std::string& name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const HostCallRecord& record) { return record.name == name; });
}

}  // namespace nubo
