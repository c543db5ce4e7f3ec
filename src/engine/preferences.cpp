#include "engine/preferences.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

Json ToJson(const Preferences::Value& value) {
    return std::visit([](const auto& v) -> Json { return v; }, value);
}

bool FromJson(const Json& json, Preferences::Value& value) {
    if (json.is_number_integer()) {
        value = json.get<int>();
    } else if (json.is_number()) {
        value = json.get<float>();
    } else if (json.is_string()) {
        value = json.get<std::string>();
    } else {
        return false;
    }
    return true;
}

// Writes the whole text to a temporary file beside `file`, flushes it to disk and renames it over `file`, so
// a crash at any point leaves either the old file or the new one.
Status WriteAtomically(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Status::Fail(temporary.string() + ": cannot write");
    }
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            ::close(fd);
            return Status::Fail(temporary.string() + ": write failed");
        }
        written += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || std::rename(temporary.c_str(), file.c_str()) != 0) {
        return Status::Fail(file.string() + ": cannot replace the file");
    }
    return Status::Ok();
}

}  // namespace

Status Preferences::Open(std::filesystem::path file, Log& log) {
    file_ = std::move(file);
    entries_.clear();
    std::error_code error;
    if (std::filesystem::exists(file_, error) && !std::filesystem::is_regular_file(file_, error)) {
        return Status::Fail(file_.string() + ": the preferences path is not a file");
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        return Status::Ok();  // no file yet: the first write creates it
    }
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    const Json json = Json::parse(text.str(), nullptr, false);
    bool valid = !json.is_discarded() && json.is_object();
    std::map<std::string, Value> read;
    for (auto it = valid ? json.begin() : json.end(); valid && it != json.end(); ++it) {
        Value value;
        valid = FromJson(it.value(), value);
        read.emplace(it.key(), std::move(value));
    }
    if (!valid) {
        const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
        const std::filesystem::path aside = file_.string() + ".corrupt-" + std::to_string(stamp);
        std::error_code error;
        std::filesystem::rename(file_, aside, error);
        log.Warning("Preferences file " + file_.string() + " is corrupt; kept as " + aside.string() +
                    " and started afresh");
        return Status::Ok();
    }
    entries_ = std::move(read);
    return Status::Ok();
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    const auto found = entries_.find(key);
    const int* value = found == entries_.end() ? nullptr : std::get_if<int>(&found->second);
    return value ? *value : fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    const auto found = entries_.find(key);
    const float* value = found == entries_.end() ? nullptr : std::get_if<float>(&found->second);
    return value ? *value : fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    const auto found = entries_.find(key);
    const std::string* value = found == entries_.end() ? nullptr : std::get_if<std::string>(&found->second);
    return value ? *value : fallback;
}

Status Preferences::Set(const std::string& key, Value value) {
    entries_.insert_or_assign(key, std::move(value));
    return Save();
}

Status Preferences::DeleteKey(const std::string& key) {
    entries_.erase(key);
    return Save();
}

Status Preferences::Save() const {
    if (file_.empty()) {
        return Status::Ok();
    }
    Json json = Json::object();
    for (const auto& [key, value] : entries_) {
        json[key] = ToJson(value);
    }
    return WriteAtomically(file_, json.dump(2));
}

std::filesystem::path Preferences::DefaultFile() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        return std::filesystem::path(config) / "hideout" / "preferences.json";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "hideout" / "preferences.json";
}

}  // namespace engine
