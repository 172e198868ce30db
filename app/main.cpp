/*
 * Turns the command line into one outcome: usage text, an options error, a content check, or a run
 * in a window or headless. A session is made only for a run.
 */
#include <cstdio>
#include <cstdlib>

#include "app/ContentCheck.h"
#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "app/RunnerOptions.h"
#include "app/WindowRunner.h"

int main(int argc, char** argv) {
    using nubo::RunnerOptions;
    // The program's own name is left out of the arguments.
    std::vector<std::string> args(argv + 1, argv + argc);
    RunnerOptions::Parsed parsed = RunnerOptions::parse(args, std::getenv("DISPLAY") != nullptr);
    if (parsed.outcome == RunnerOptions::Outcome::Help) {
        std::fputs(RunnerOptions::usage().c_str(), stdout);
        return 0;
    }
    if (parsed.outcome == RunnerOptions::Outcome::Error) {
        // Usage goes to stderr here, but to stdout when asked for.
        std::fprintf(stderr, "nubo: %s\n%s", parsed.error.c_str(), RunnerOptions::usage().c_str());
        return RunnerOptions::kBadOptionsStatus;
    }
    if (parsed.options.checkContent) {
        return nubo::ContentCheck::run(parsed.options.contentDir, stdout);
    }
    nubo::RunSession session(parsed.options);
    if (parsed.options.headless) {
        // Even a failed start goes through finish(), which returns the exit status.
        return session.start(false) ? nubo::HeadlessRunner::run(session) : session.finish();
    }
    return nubo::WindowRunner::run(session);
}
