#include "engine/browser.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/log.h"

namespace engine {

namespace {

// The program's full path from PATH, found before any fork: between fork and exec only async-signal-safe
// calls may run. An empty entry would mean the working folder, which is never searched.
std::string FindOnPath(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        const size_t end = std::min(folders.find(':'), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(0, end)) / program;
        std::error_code error;
        if (end > 0 && std::filesystem::is_regular_file(candidate, error) &&
            access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        folders.remove_prefix(std::min(end + 1, folders.size()));
    }
    return {};
}

// Starts `program` so that it is not our child: an intermediate process starts it and ends at once, and is
// reaped here, so the program belongs to the system and never lingers as a zombie of the game. A pipe closed
// by the exec carries back the errno of a failed start. Returns 0 once the program runs.
int StartDetached(const std::string& program, char* const argv[]) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        return errno;
    }
    const pid_t middle = fork();
    if (middle == 0) {
        close(report[0]);
        const pid_t started = fork();
        if (started > 0) {
            _exit(0);
        }
        if (started == 0) {
            execv(program.c_str(), argv);
        }
        const int failure = errno;  // of the fork or the exec
        [[maybe_unused]] const ssize_t written = write(report[1], &failure, sizeof failure);
        _exit(127);
    }
    int failure = middle < 0 ? errno : 0;
    close(report[1]);
    if (middle > 0) {
        while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
        }
        ssize_t got = 0;
        while ((got = read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
        }
        failure = got == static_cast<ssize_t>(sizeof failure) ? failure : 0;
    }
    close(report[0]);
    return failure;
}

}  // namespace

bool Browser::IsAllowed(std::string_view address) {
    std::string_view rest;
    if (address.starts_with("https://")) {
        rest = address.substr(8);
    } else if (address.starts_with("http://")) {
        rest = address.substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == '-') {
        return false;  // a host is required
    }
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

Status Browser::Open(std::string_view address, Log& log) {
    if (!IsAllowed(address)) {
        const std::string refused =
            "Refused to open \"" + std::string(address) + "\": only http and https addresses";
        log.Error(refused);
        return Status::Fail(refused);
    }
    lastOpened_ = std::string(address);
    if (mode_ == Mode::LogOnly) {
        log.Info("Open address: " + lastOpened_);
        return Status::Ok();
    }
    // The address is one argument of xdg-open, never part of a command line, so nothing in it runs.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), lastOpened_.data(), nullptr};
    const std::string path = FindOnPath(program);
    if (path.empty() || StartDetached(path, argv) != 0) {
        log.Error("Cannot start xdg-open for " + lastOpened_);
        return Status::Fail("cannot start xdg-open");
    }
    return Status::Ok();
}

}  // namespace engine
