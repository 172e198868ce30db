#pragma once

#include <jni.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/host/HostBackend.h"

namespace nubo {

// The host's bridge class behind the virtual machine: the host calls the game makes to its bridge
// class become static method calls on the Java class the host named. The class is found once,
// when the library loads; each method is looked up by name and signature on its first call and
// kept. Calls run on the calling thread, which the machine must know (the frame-loop thread is
// always a Java thread: the host drives the frames).
class JniHostBackend : public HostBackend {
public:
    static constexpr const char* kMethodMissingLog = "host method not found";
    static constexpr const char* kThrewLog = "host method threw";
    static constexpr const char* kClassMissingLog = "host bridge class not found";

    // `gameClass` is the bridge class's name in the game's calls; `javaClass` the class the host
    // declares, in FindClass form. A bridge that cannot be found is logged once here and every
    // call to it then finds no method.
    JniHostBackend(JavaVM* vm, JNIEnv* env, std::string gameClass, std::string javaClass);
    ~JniHostBackend() override;
    JniHostBackend(const JniHostBackend&) = delete;
    JniHostBackend& operator=(const JniHostBackend&) = delete;

    std::optional<std::string> call(const std::string& className, const std::string& name,
                                    const std::string& signature, const HostSignature& types,
                                    const std::vector<HostArg>& args) override;

private:
    using MethodKey = std::pair<std::string, std::string>;

    JNIEnv* currentEnv();
    // The cached method, or nullptr (logged once per method) when the bridge has none.
    jmethodID method(JNIEnv* env, const std::string& name, const std::string& signature);
    std::optional<std::string> invoke(JNIEnv* env, jmethodID id, const HostSignature& types,
                                      const jvalue* values);
    // Logged once per method name and signature.
    void logOnce(const std::string& what, const std::string& name, const std::string& signature);

    JavaVM* vm_;
    std::string gameClass_;
    std::string javaClass_;
    jclass bridge_ = nullptr;
    std::map<MethodKey, jmethodID> methods_;
    std::set<std::string> logged_;
};

}  // namespace nubo
