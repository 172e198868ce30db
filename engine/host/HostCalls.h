#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/host/HostBackend.h"

namespace nubo {

struct HostCallResult {
    bool found = false;
    std::string value;
};

struct HostCallRecord {
    std::string className;
    std::string name;
    std::string signature;
    std::vector<HostArg> args;
    bool found = false;
};

// The static methods of the host application, looked up by class, name and type signature in the
// host's own notation ("(Ljava/lang/String;I)V"). The simulated host registers its methods here;
// a call that no registered method answers goes to the backend, the real host, when one is set.
// Every call is kept in a log that tests and the runner read back. A method that is missing, or
// called with arguments that do not fit its signature, logs one line and the caller carries on.
class HostCalls {
public:
    using Method = std::function<std::string(const std::vector<HostArg>&)>;

    // Logged, with the class, name and signature, for a call that finds no method.
    static constexpr const char* kNotFoundLog = "host method not found";
    // How many calls the log keeps; past that the older half is dropped.
    static constexpr std::size_t kCallLogLimit = 20000;

    static HostCalls& getInstance();

    // Registers or replaces a method. Signatures may use only integer ("I"), boolean ("Z") and
    // string ("Ljava/lang/String;") parameters and those or "V" as the result.
    void registerMethod(const std::string& className, const std::string& name,
                        const std::string& signature, Method method);
    void clearMethods();
    // The real host behind a platform boundary; nullptr for none. Not owned: it must stay alive
    // while it is set.
    void setBackend(HostBackend* backend) { backend_ = backend; }

    HostCallResult call(const std::string& className, const std::string& name,
                        const std::string& signature, const std::vector<HostArg>& args = {});

    const std::vector<HostCallRecord>& calls() const { return calls_; }
    void clearCalls();
    bool wasCalled(const std::string& name) const;

private:
    using Key = std::tuple<std::string, std::string, std::string>;

    HostCallResult dispatch(const std::string& className, const std::string& name,
                            const std::string& signature, const std::vector<HostArg>& args);

    std::map<Key, Method> methods_;
    HostBackend* backend_ = nullptr;
    // Records dropped from the front of the log so far, so that a record's place stays known
    // while its method runs.
    std::size_t dropped_ = 0;
    std::vector<HostCallRecord> calls_;
};

}  // namespace nubo
