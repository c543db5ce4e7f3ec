// The result of an operation at the edge of the program (files, preferences, addresses): ok, or why not.
#pragma once

#include <string>
#include <utility>

namespace engine {

class Status {
public:
    static Status Ok() { return Status(); }
    static Status Fail(std::string message) { return Status(std::move(message)); }

    bool ok() const { return message_.empty(); }
    const std::string& message() const { return message_; }

private:
    Status() = default;
    explicit Status(std::string message) : message_(std::move(message)) {
        if (message_.empty()) {
            message_ = "failed";
        }
    }
    std::string message_;
};

}  // namespace engine
