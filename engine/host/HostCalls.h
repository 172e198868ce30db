#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace nubo {

// One argument of a host method: the host's methods take strings and integers (booleans are
// passed as integers 0 and 1).
using HostArg = std::variant<std::string, int>;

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
// every call is kept in a log that tests and the runner read back. A method that is missing, or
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

    HostCallResult call(const std::string& className, const std::string& name,
                        const std::string& signature, const std::vector<HostArg>& args = {});

    const std::vector<HostCallRecord>& calls() const { return calls_; }
    void clearCalls();
    bool wasCalled(const std::string& name) const;

private:
    using Key = std::tuple<std::string, std::string, std::string>;

    std::map<Key, Method> methods_;
    std::vector<HostCallRecord> calls_;
};

}  // namespace nubo
