/*
 * Turns a host call described by name, signature and arguments into a static JNI call, and its
 * result back into text. call() filters out what cannot be made, resolves the method through the
 * cache, converts the arguments and leaves the call itself to invoke(). No value means that the
 * call was not made or that it threw, while an empty string is a real answer. The method cache and
 * the set of logged messages have no lock of their own, so calls must not overlap.
 */
#include "jni/JniHostBackend.h"

#include <vector>

#include "engine/base/Log.h"
#include "jni/JniStrings.h"
#include "jni/LocalRef.h"

namespace nubo {

JniHostBackend::JniHostBackend(JavaVM* vm, JNIEnv* env, std::string gameClass,
                               std::string javaClass)
    : vm_(vm), gameClass_(std::move(gameClass)), javaClass_(std::move(javaClass)) {
    LocalRef<jclass> found(env, env->FindClass(javaClass_.c_str()));
    if (!found) {
        // A failed FindClass leaves an exception pending, and most JNI functions must not be
        // called until it is cleared.
        env->ExceptionClear();
        Log::print("jni: %s: %s; every host call finds no method", kClassMissingLog,
                   javaClass_.c_str());
        return;
    }
    // The local reference ends with this scope. The global one keeps the class usable in later
    // calls and from other threads, and keeps it loaded, which the cached method ids depend on.
    bridge_ = static_cast<jclass>(env->NewGlobalRef(found.get()));
}

JniHostBackend::~JniHostBackend() {
    JNIEnv* env = currentEnv();
    if (bridge_ && env) {
        env->DeleteGlobalRef(bridge_);
    }
}

JNIEnv* JniHostBackend::currentEnv() {
    void* env = nullptr;
    // A JNIEnv belongs to one thread, so it is asked for anew and not stored. GetEnv fails on a
    // thread that is not attached to the machine.
    if (vm_->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) {
        return nullptr;
    }
    return static_cast<JNIEnv*>(env);
}

void JniHostBackend::logOnce(const std::string& what, const std::string& name,
                             const std::string& signature) {
    // insert() reports true just for a new entry, so the same reason for the same method is logged
    // once while a different reason still gets its own line.
    if (logged_.insert(what + " " + name + signature).second) {
        Log::print("jni: %s: %s.%s %s", what.c_str(), javaClass_.c_str(), name.c_str(),
                   signature.c_str());
    }
}

jmethodID JniHostBackend::method(JNIEnv* env, const std::string& name,
                                 const std::string& signature) {
    MethodKey key(name, signature);
    auto cached = methods_.find(key);
    if (cached != methods_.end()) {
        return cached->second;
    }
    jmethodID id = env->GetStaticMethodID(bridge_, name.c_str(), signature.c_str());
    if (!id) {
        env->ExceptionClear();
        logOnce(kMethodMissingLog, name, signature);
    }
    // A failed lookup is stored as well, as nullptr, so a missing method costs one search and not
    // one per call.
    methods_.emplace(std::move(key), id);
    return id;
}

std::optional<std::string> JniHostBackend::call(const std::string& className,
                                                const std::string& name,
                                                const std::string& signature,
                                                const HostSignature& types,
                                                const std::vector<HostArg>& args) {
    // This comes before any JNI use: without a bridge class there is nothing to look a method up
    // in.
    if (className != gameClass_ || !bridge_) {
        logOnce(kMethodMissingLog, name, signature);
        return std::nullopt;
    }
    JNIEnv* env = currentEnv();
    if (!env) {
        logOnce("not on a Java thread, no call", name, signature);
        return std::nullopt;
    }
    jmethodID id = method(env, name, signature);
    if (!id) {
        return std::nullopt;
    }
    // The strings stay alive for the call and are deleted right after it.
    std::vector<LocalRef<jstring>> strings;
    strings.reserve(args.size());
    // The types must describe the arguments: at least one parameter type per argument, with text
    // held for String and an int for the others. std::get throws on a mismatch.
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        switch (types.parameters[i]) {
            case HostType::String:
                strings.push_back(JniStrings::toJava(env, std::get<std::string>(args[i])));
                if (!strings.back()) {
                    logOnce("no memory for a string argument", name, signature);
                    return std::nullopt;
                }
                // The jvalue holds the bare reference; ownership stays with the strings vector,
                // which therefore has to outlive the call.
                values[i].l = strings.back().get();
                break;
            case HostType::Boolean:
                values[i].z = std::get<int>(args[i]) != 0 ? JNI_TRUE : JNI_FALSE;
                break;
            default:
                values[i].i = std::get<int>(args[i]);
                break;
        }
    }
    std::optional<std::string> answer = invoke(env, id, types, values.data());
    // Checked before the answer is used, because after a throw the value invoke() returned means
    // nothing. Unlike the messages through logOnce, each throw is logged.
    if (env->ExceptionCheck()) {
        std::string thrown = JniStrings::takeException(env);
        Log::print("jni: %s: %s.%s %s: %s", kThrewLog, javaClass_.c_str(), name.c_str(),
                   signature.c_str(), thrown.c_str());
        return std::nullopt;
    }
    return answer;
}

std::optional<std::string> JniHostBackend::invoke(JNIEnv* env, jmethodID id,
                                                  const HostSignature& types,
                                                  const jvalue* values) {
    switch (types.result) {
        case HostType::Void:
            env->CallStaticVoidMethodA(bridge_, id, values);
            // A void call answers with an empty string, so that the caller can tell it from a
            // failed one.
            return std::string();
        case HostType::Integer:
            // Numbers travel as decimal text, so 42 becomes "42"; booleans become "1" or "0".
            return std::to_string(env->CallStaticIntMethodA(bridge_, id, values));
        case HostType::Boolean:
            return std::string(env->CallStaticBooleanMethodA(bridge_, id, values) ? "1" : "0");
        case HostType::String: {
            LocalRef<jstring> result(
                env, static_cast<jstring>(env->CallStaticObjectMethodA(bridge_, id, values)));
            // Reading the string with an exception pending is not allowed. The exception is left
            // in place for call() to report and clear.
            if (env->ExceptionCheck()) {
                return std::nullopt;
            }
            // A null answer is an empty one.
            return JniStrings::fromJava(env, result.get()).value_or("");
        }
    }
    return std::nullopt;
}

}  // namespace nubo
