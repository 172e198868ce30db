/*
 * Installs one handler for the fatal signals and keeps the text it prints in a static buffer that
 * setContext() overwrites.
 */
#include "app/CrashReport.h"

#include <unistd.h>

#include <csignal>
#include <cstring>

namespace nubo {
namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGILL, SIGFPE};
constexpr char kPrefix[] = "crash signal during ";

char context[CrashReport::kMaxContext + 1] = "start-up";
std::size_t contextLength = std::strlen(context);

void onCrash(int signal) {
    (void)!write(STDERR_FILENO, kPrefix, sizeof kPrefix - 1);
    (void)!write(STDERR_FILENO, context, contextLength);
    (void)!write(STDERR_FILENO, "\n", 1);
    // The default action goes back first, so that the raised signal ends the process instead of
    // running this handler again.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void CrashReport::install() {
    for (int signal : kCrashSignals) {
        std::signal(signal, onCrash);
    }
}

void CrashReport::setContext(std::string_view text) {
    // Text beyond kMaxContext is cut; no terminator is stored, as the length alone says how much
    // to write.
    contextLength = std::min(text.size(), kMaxContext);
    std::memcpy(context, text.data(), contextLength);
}

}  // namespace nubo
