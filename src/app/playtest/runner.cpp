/*
 * Keeps up to order.jobs child processes running and reports each one's end through a callback.
 * Start launches a run with its own record file, AwaitAny sleeps until something may have changed,
 * and Reap collects finished runs and kills late ones. Ended then decides from the exit status and
 * the record file whether the run counts as played. It all happens on the calling thread, so a
 * slow callback delays the next look at the runs.
 */
#include "app/playtest/runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "app/playtest/report.h"
#include "engine/file_guard.h"

extern char** environ;

namespace app::playtest {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTickEvery = std::chrono::seconds(1);
// Without a process descriptor to wait on, how often a run is looked at.
constexpr auto kLookEvery = std::chrono::milliseconds(10);

// The descriptor is a plain number that copies of a Child share; Reap closes it once, when the run
// is over.
struct Child {
    uint32_t seed = 0;
    pid_t pid = -1;
    int pidfd = -1;  // readable once the run has ended; -1 where the system gives none
    Clock::time_point deadline;
    std::filesystem::path record;
};

std::filesystem::path RecordFile(const RunOrder& order, uint32_t seed) {
    // The file is named by seed alone, so the seeds of one order must be distinct for runs not to
    // overwrite each other's records.
    return order.recordFolder / (std::to_string(seed) + ".json");
}

// Starts the run, its output to /dev/null: the record is what it gives back. Arguments go as a list, no
// shell.
std::optional<Child> Start(const RunOrder& order, uint32_t seed, std::string& why) {
    // The limit counts from just before the launch, so the time the process takes to start is part
    // of it.
    Child child{seed, -1, -1,
                Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(order.wallSeconds)),
                RecordFile(order, seed)};
    std::vector<std::string> arguments = order.arguments;
    arguments.insert(arguments.begin(), order.executable.string());
    // Seed 7 ends its command line with "--seed 7 --run-report <recordFolder>/7.json", after the
    // arguments shared by all runs.
    arguments.insert(arguments.end(),
                     {"--seed", std::to_string(seed), "--run-report", child.record.string()});
    // These pointers lead into the strings of `arguments`, which must not change or go away before
    // the spawn. The list has to end in a null pointer.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // posix_spawn returns the error number itself instead of setting errno, and takes the path as
    // given, without searching PATH.
    const int failed = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        why = std::string("could not start: ") + std::strerror(failed);
        return std::nullopt;
    }
    child.pidfd = static_cast<int>(syscall(SYS_pidfd_open, child.pid, 0));
    return child;
}

std::string WhyUnplayed(int status) {
    if (WIFSIGNALED(status)) {
        return "killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) +
               ")";
    }
    return "exit code " + std::to_string(WEXITSTATUS(status));
}

bool IsGameOutcome(const std::string& outcome) {
    // The last two outcomes are the runner's to give, so a record that claims one of them is not
    // accepted as a game's own.
    return std::find(std::begin(kOutcomes), std::end(kOutcomes), outcome) != std::end(kOutcomes) &&
           outcome != kCrashed && outcome != kTimedOut;
}

RunEnd Ended(const Child& child, int status) {
    // The run starts out as crashed and loses that mark only at the very end, after a zero exit
    // code and a readable record with a game outcome.
    RunEnd end{child.seed, std::nullopt, kCrashed, ""};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        end.why = WhyUnplayed(status);
        return end;
    }
    std::string text;
    if (engine::ReadDataFile(child.record, text).ok()) {
        end.record = ParseRunRecord(text);
    }
    if (!end.record || !IsGameOutcome(end.record->outcome)) {
        // Dropping a record with an unknown outcome keeps the rule that a RunEnd has either a
        // record or a reason in `unplayed`, not both.
        end.record.reset();
        end.why = "it wrote no record of the run";
        return end;
    }
    end.unplayed = nullptr;
    return end;
}

// Ends the run if it has ended or is past its limit; true when it is over.
bool Reap(Child& child, const std::function<void(RunEnd)>& ended) {
    int status = 0;
    // With WNOHANG the call gives 0 while the run is still going. Asking this before looking at
    // the clock lets a run that ended by itself be judged by its own result, even if its limit has
    // passed since.
    if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
        ended(Ended(child, status));
    } else if (Clock::now() >= child.deadline) {
        kill(child.pid, SIGKILL);
        // This wait blocks, but only until the kill takes effect; it frees the process entry,
        // which would otherwise linger.
        waitpid(child.pid, &status, 0);
        ended({child.seed, std::nullopt, kTimedOut, "past its limit of wall time"});
    } else {
        return false;
    }
    if (child.pidfd >= 0) {
        close(child.pidfd);
    }
    std::error_code ignored;
    // A run killed midway may have left part of a record, so the file goes whatever the outcome.
    std::filesystem::remove(child.record, ignored);
    return true;
}

// Sleeps until a run ends, the first limit passes or the next tick is due.
void AwaitAny(const std::vector<Child>& running, Clock::time_point nextTick) {
    Clock::time_point until = nextTick;
    std::vector<pollfd> waits;
    for (const Child& child : running) {
        // A run without a descriptor cannot wake poll, which skips negative ones, so its presence
        // cuts the sleep to kLookEvery.
        until = std::min(until, child.pidfd >= 0 ? child.deadline : Clock::now() + kLookEvery);
        waits.push_back({child.pidfd, POLLIN, 0});
    }
    // Rounding down would turn a remaining 0.4 ms into 0 and make the loop spin. A moment already
    // past is raised to 0, as a negative timeout would make poll wait without end.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    poll(waits.data(), waits.size(), static_cast<int>(std::max<int64_t>(0, wait.count())));
}

}  // namespace

void PlayRuns(const RunOrder& order, const std::function<void(RunEnd)>& ended,
              const std::function<void()>& tick) {
    std::vector<Child> running;
    size_t next = 0;
    Clock::time_point nextTick = Clock::now() + kTickEvery;
    while (next < order.seeds.size() || !running.empty()) {
        // Needs at least one job, or no seed would be taken. A run that fails to start takes up no
        // place, so the loop goes straight on to the next seed.
        while (running.size() < order.jobs && next < order.seeds.size()) {
            const uint32_t seed = order.seeds[next++];
            std::string why;
            if (std::optional<Child> child = Start(order, seed, why)) {
                running.push_back(*child);
            } else {
                ended({seed, std::nullopt, kCrashed, why});
            }
        }
        AwaitAny(running, nextTick);
        // Several runs can end during one wait, so all are looked at; those that are over make
        // room for the next seeds.
        std::erase_if(running, [&](Child& child) { return Reap(child, ended); });
        tick();
        nextTick = Clock::now() + kTickEvery;
    }
}

}  // namespace app::playtest
