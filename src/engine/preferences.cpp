/*
 * Keeps typed entries in a map and mirrors them to one JSON file. Open fills the map, passing the
 * file's text through Parse and FromJson. Reads then answer from the map alone, while Set and
 * DeleteKey change the map first and finish in Save, which rewrites the whole file. Open also
 * decides whether saving is allowed: the reason it leaves in writeRefusal_ makes each later Save
 * fail until the next Open.
 */
#include "engine/preferences.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/file_guard.h"
#include "engine/log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

Json ToJson(const Preferences::Value& value) {
    return std::visit([](const auto& v) -> Json { return v; }, value);
}

// An entry its type cannot hold (an integer past int, a real past float) makes the file corrupt, as any
// other value this program never writes: read as it stands it would wrap or convert with undefined behaviour.
bool FromJson(const Json& json, Preferences::Value& value) {
    // Integers are tested first because is_number() accepts them too. 5 becomes an int and 5.0 a
    // float, so an entry keeps its type over a save and a load.
    if (json.is_number_integer()) {
        // The parser stores non-negative integers as unsigned, so each kind is compared in its own
        // type: 3000000000 is past 2147483647 and refused, not wrapped to a negative int.
        const bool fits = json.is_number_unsigned() ? std::in_range<int>(json.get<std::uint64_t>())
                                                    : std::in_range<int>(json.get<std::int64_t>());
        if (!fits) {
            return false;
        }
        value = json.get<int>();
    } else if (json.is_number()) {
        // Compared as a double, before narrowing: 1e39 exceeds the largest float, about 3.4e38.
        // The negated form refuses NaN as well.
        if (!(std::abs(json.get<double>()) <= std::numeric_limits<float>::max())) {
            return false;
        }
        value = json.get<float>();
    } else if (json.is_string()) {
        value = json.get<std::string>();
    } else {
        return false;
    }
    return true;
}

// False when the file cannot be opened or a read fails part-way.
bool ReadWhole(const std::filesystem::path& file, std::string& text) {
    // Opened close-on-exec so that a program started meanwhile does not inherit the descriptor.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // read() ends with 0 at the end of the file and -1 on an error; after an error `text` may hold
    // the first part of the file.
    return n == 0;
}

}  // namespace

Status Preferences::Open(std::filesystem::path file, Log& log) {
    file_ = std::move(file);
    // Entries and refusal of an earlier file go first, so every early return below leaves an empty
    // store.
    entries_.clear();
    writeRefusal_.clear();
    std::error_code error;
    const bool exists = std::filesystem::exists(file_, error);
    if (exists && !std::filesystem::is_regular_file(file_, error)) {
        return Status::Fail(file_.string() + ": the preferences path is not a file");
    }
    if (!exists) {
        return Status::Ok();  // no file yet: the first write creates it
    }
    std::string text;
    if (!ReadWhole(file_, text)) {
        RefuseWrites(
            file_.string() + " exists but cannot be read; it is left as it is and changes are not saved",
            log);
        return Status::Ok();
    }
    // Parsed into a local map, so a file that turns out corrupt halfway adds nothing to entries_.
    std::map<std::string, Value> read;
    if (Parse(text, read)) {
        entries_ = std::move(read);
        return Status::Ok();
    }
    const std::filesystem::path aside = SetFileAside(file_, "corrupt");
    if (aside.empty()) {
        RefuseWrites(
            "Preferences file " + file_.string() +
                " is corrupt and could not be set aside; it is left as it is and changes are not saved",
            log);
    } else {
        // With the old file moved away and no refusal set, the next change writes a new file.
        log.Warning("Preferences file " + file_.string() + " is corrupt; kept as " + aside.string() +
                    " and started afresh");
    }
    return Status::Ok();
}

bool Preferences::Parse(const std::string& text, std::map<std::string, Value>& read) {
    // The false turns exceptions off: malformed or empty text comes back as a discarded value.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return false;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        Value value;
        // One entry of an unsupported type, such as true, null or a nested object, rejects the
        // whole file.
        if (!FromJson(it.value(), value)) {
            return false;
        }
        read.emplace(it.key(), std::move(value));
    }
    return true;
}

void Preferences::RefuseWrites(std::string reason, Log& log) {
    // Logged before the move below empties `reason`.
    log.Error(reason);
    writeRefusal_ = std::move(reason);
}

const Preferences::Value* Preferences::Find(const std::string& key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    const auto found = entries_.find(key);
    // No conversion between types: a key stored as the float 2.0 gives GetInt its fallback, as a
    // missing key does.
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
    // Replaces an entry of another type too. The new value stays in memory even when the save
    // fails.
    entries_.insert_or_assign(key, std::move(value));
    return Save();
}

Status Preferences::DeleteKey(const std::string& key) {
    entries_.erase(key);
    return Save();
}

Status Preferences::Save() const {
    if (file_.empty()) {
        // No file was ever opened: the change in memory is all there is to do, and that counts as
        // success.
        return Status::Ok();
    }
    if (!writeRefusal_.empty()) {
        return Status::Fail(writeRefusal_);
    }
    Json json = Json::object();
    for (const auto& [key, value] : entries_) {
        json[key] = ToJson(value);
    }
    std::error_code error;
    // Resolving the path first creates the directories where a symbolic link leads, not those
    // around the link. Errors here are dropped; the status returned is that of the write alone.
    std::filesystem::create_directories(std::filesystem::weakly_canonical(file_, error).parent_path(), error);
    return WriteFileAtomically(file_, json.dump(2));
}

std::filesystem::path Preferences::DefaultFile() {
    // A variable set to an empty string counts as unset, here and for HOME; without either, the
    // path starts at the current directory.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        return std::filesystem::path(config) / "hideout" / "preferences.json";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "hideout" / "preferences.json";
}

}  // namespace engine
