#include <benchmark/benchmark.h>
#include <jni.h>

#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/host/HostCalls.h"
#include "game/frame/CURRENTSCENE.h"
#include "game/frame/NuboScreenManager.h"
#include "game/host/NuboSDKManager.h"
#include "jni/FrameThread.h"
#include "jni/JniLibrary.h"
#include "jni/NativeGame.h"

namespace nubo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kEchoSignature = "(Ljava/lang/String;)Ljava/lang/String;";

// One virtual machine for the whole binary, with the test host's classes and the bench bridge,
// the library's natives bound as System.loadLibrary would bind them, and the game started on
// the sample pack in the spa scene.
struct Machine {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jclass bench = nullptr;
    jmethodID frames = nullptr;
    std::string dataDir;

    Machine() {
        std::string classPath = std::string("-Djava.class.path=") + NUBO_JNI_BENCH_CLASS_PATH;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Dnubo.host.package=org.nubo.host"), nullptr},
            {const_cast<char*>("-Dnubo.host.bridge=BenchBridge"), nullptr},
        };
        JavaVMInitArgs args{JNI_VERSION_1_6, static_cast<jint>(std::size(options)), options,
                            JNI_FALSE};
        void* raw = nullptr;
        if (JNI_CreateJavaVM(&vm, &raw, &args) != JNI_OK) {
            vm = nullptr;
            return;
        }
        env = static_cast<JNIEnv*>(raw);
        // The game's log of a run without its server would drown the figures.
        Log::setSink([](std::string_view) {});
        JniLibrary::load(vm);
        bench = static_cast<jclass>(env->NewGlobalRef(env->FindClass("org/nubo/host/BenchBridge")));
        frames = env->GetStaticMethodID(bench, "frames", "(IF)V");
        dataDir = (std::filesystem::temp_directory_path() / "nubo-jni-bench").string();
        NativeGame::Start start{NUBO_CONTENT_DIR, dataDir, 720, 1280, 40, 0, 0, 0};
        FrameThread::getInstance().runStart([&] { NativeGame::start(start); });
        FrameThread::getInstance().runHeld(
            [] { NuboScreenManager::getInstance().changeScene(CS_MASK, false); });
        runFramesNatively(120);
    }

    bool ready() const { return vm && bench && frames && NativeGame::running(); }

    static void runFramesNatively(int count) {
        for (int i = 0; i < count; ++i) {
            FrameThread::getInstance().runFrame([] { NativeGame::frame(kFrame); });
        }
    }
};

Machine& machine() {
    static Machine* instance = new Machine();
    return *instance;
}

// A host call with a string argument and a string result, the whole way: the registry's record,
// the argument made valid and handed over as a new Java string, the static method called, the
// answer copied back and every reference released.
void BM_JniHostCallStringBothWays(benchmark::State& state) {
    Machine& vm = machine();
    if (!vm.ready()) {
        state.SkipWithError("no virtual machine");
        return;
    }
    HostCalls& calls = HostCalls::getInstance();
    std::vector<HostArg> args{std::string("market://details?id=com.example.app")};
    for (auto _ : state) {
        HostCallResult result =
            calls.call(NuboSDKManager::kBridgeClass, "echo", kEchoSignature, args);
        benchmark::DoNotOptimize(result.value.data());
    }
}
BENCHMARK(BM_JniHostCallStringBothWays);

// A game frame in the spa scene as the library runs it, called from C++: the baseline.
void BM_JniFrameNative(benchmark::State& state) {
    if (!machine().ready()) {
        state.SkipWithError("no virtual machine");
        return;
    }
    for (auto _ : state) {
        Machine::runFramesNatively(1);
    }
}
BENCHMARK(BM_JniFrameNative)->Unit(benchmark::kMicrosecond);

// The same frames driven by a Java loop through the game class's native frame method, as a
// host's loop drives them; the difference to the baseline is what the boundary costs a frame.
void BM_JniFrameFromJava(benchmark::State& state) {
    Machine& vm = machine();
    if (!vm.ready()) {
        state.SkipWithError("no virtual machine");
        return;
    }
    constexpr int kBatch = 100;
    for (auto _ : state) {
        vm.env->CallStaticVoidMethod(vm.bench, vm.frames, kBatch, kFrame);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["per_frame_us"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kBatch),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_JniFrameFromJava)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nubo
