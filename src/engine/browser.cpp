#include "engine/browser.h"

#include <spawn.h>

#include <string>

#include "engine/log.h"

extern char** environ;

namespace engine {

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
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        log.Error("Cannot start xdg-open for " + lastOpened_);
        return Status::Fail("cannot start xdg-open");
    }
    return Status::Ok();
}

}  // namespace engine
