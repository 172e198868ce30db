/*
 * Starts a second process that keeps writing a counter to a settings file, kills it at a random
 * moment and checks that the values it had reported are still there. The child reports a value on
 * its standard output after the setters have returned, and the parent reads these lines through a
 * pipe. Each round reuses the same file, so the count goes on from what the previous round left.
 * The parent opens the store only after the child has been reaped.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/platform/TestTempDir.h"
#include "engine/storage/SettingsStore.h"

extern char** environ;

namespace nubo {
namespace {

constexpr const char* kChildDbVariable = "NUBO_SETTINGS_KILL_CHILD_DB";
constexpr const char* kChildFilter = "--gtest_filter=SettingsStoreKillChild.WritesUntilKilled";
constexpr const char* kCounterKey = "counter";
constexpr const char* kLinePrefix = "written ";

// Runs only inside the child that the kill test starts: it counts up from the stored value and
// prints each value once its setter has returned, until the parent kills it.
TEST(SettingsStoreKillChild, WritesUntilKilled) {
    // The variable is set by startWriter; in an ordinary test run it is absent and the test skips
    // instead of looping forever.
    const char* path = std::getenv(kChildDbVariable);
    if (!path) {
        GTEST_SKIP() << "only runs as the child of SettingsStoreKill.KilledWriterLosesNothing";
    }
    SettingsStore store;
    ASSERT_TRUE(store.open(path));
    for (int value = store.getIntegerForKey(kCounterKey) + 1;; ++value) {
        store.setIntegerForKey(kCounterKey, value);
        store.setStringForKey("last", std::to_string(value));
        std::printf("%s%d\n", kLinePrefix, value);
        // Output to a pipe is buffered in blocks, so without the flush the parent would see lines
        // late, and the kill would discard those still in the buffer.
        std::fflush(stdout);
    }
}

struct Child {
    pid_t pid = -1;
    int output = -1;
};

// Returns the child's pid and the read end of its output, which the caller must close. The pid is
// -1 if the pipe or the spawn fails.
Child startWriter(const std::string& dbPath) {
    int fds[2];
    if (pipe(fds) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order added: the write end must become standard output
    // before both original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::string variable = std::string(kChildDbVariable) + "=" + dbPath;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        env.push_back(*e);
    }
    // The array holds bare pointers, so `variable` must outlive the spawn call; the null entry
    // marks the end of the list.
    env.push_back(variable.data());
    env.push_back(nullptr);
    std::string program = NUBO_TEST_CHILD;
    std::string filter = kChildFilter;
    char* argv[] = {program.data(), filter.data(), nullptr};
    Child child;
    if (posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv, env.data()) != 0) {
        child.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held its own write end, the pipe would never report its end, and draining
    // it after the kill would block forever.
    close(fds[1]);
    child.output = fds[0];
    return child;
}

// Collects the child's output line by line and remembers the last value it reported written.
class WrittenValues {
public:
    // Reads what is available within timeoutMs; returns false once the pipe has closed.
    bool read(int fd, int timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        // A timeout counts as still open, so callers can poll in short slices; a timeout of -1
        // waits until there is data or the pipe closes.
        if (poll(&p, 1, timeoutMs) <= 0) {
            return true;
        }
        char buffer[4096];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        pending_.append(buffer, static_cast<std::size_t>(n));
        // A read may stop in the middle of a line. The unfinished tail stays in pending_ until the
        // next read completes it.
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            // The child's test runner prints lines of its own on the same output; only those with
            // the prefix carry a value, so "written 57" gives 57.
            if (line.rfind(kLinePrefix, 0) == 0) {
                last_ = std::stoi(line.substr(std::string(kLinePrefix).size()));
            }
        }
        return true;
    }
    int last() const { return last_; }

private:
    std::string pending_;
    int last_ = 0;
};

TEST(SettingsStoreKill, KilledWriterLosesNothing) {
    TestTempDir dir;
    std::string dbPath = dir.file("settings.db");
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> killDelayMs(1, 40);

    int lastWritten = 0;
    for (int round = 0; round < 6; ++round) {
        Child child = startWriter(dbPath);
        ASSERT_GT(child.pid, 0);
        WrittenValues values;
        // Once the writer is running, let it write for a random short while so that the kill
        // lands at an arbitrary point of a write.
        bool open = true;
        // Zero means nothing reported yet, which is unambiguous because the child's first value is
        // at least 1.
        while (open && values.last() == 0) {
            open = values.read(child.output, 100);
        }
        auto killAt =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(killDelayMs(random));
        while (open && std::chrono::steady_clock::now() < killAt) {
            open = values.read(child.output, 1);
        }
        kill(child.pid, SIGKILL);
        // Lines written before the kill can still sit in the pipe, so it is read to its end before
        // the last value is compared.
        while (values.read(child.output, -1)) {
        }
        close(child.output);
        int status = 0;
        waitpid(child.pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own in round " << round;
        ASSERT_GT(values.last(), lastWritten);

        SettingsStore store;
        ASSERT_TRUE(store.open(dbPath));
        int stored = store.getIntegerForKey(kCounterKey);
        // The kill can land between a setter's return and its line: with 57 reported, 58 may
        // already be stored. More is fine, less is a loss.
        EXPECT_GE(stored, values.last()) << "round " << round;
        EXPECT_FALSE(std::filesystem::exists(dbPath + SettingsStore::kCorruptSuffix));
        // The next child starts at stored + 1, so its reports must exceed this value.
        lastWritten = stored;
    }
}

}  // namespace
}  // namespace nubo
