// Persistent integer, real and text entries in one JSON file. Every write replaces the file atomically; a
// corrupt file is set aside with a warning, never silently lost; a file that exists but cannot be read, or
// a corrupt one that cannot be set aside, is never written over (changes then stay in memory).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include "engine/status.h"

namespace engine {

class Log;

class Preferences {
public:
    using Value = std::variant<int, float, std::string>;

    // Without a file the entries live in memory only (tests, headless runs that ask for it).
    Preferences() = default;
    // Reads the file if it exists; a file that does not parse is renamed aside with a warning in `log`. Fails
    // only when the path names something other than a file. A symbolic link is read and written through.
    Status Open(std::filesystem::path file, Log& log);
    const std::filesystem::path& file() const { return file_; }

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    bool HasKey(const std::string& key) const { return entries_.contains(key); }
    // The entry as stored, whatever its type; null when there is none.
    const Value* Find(const std::string& key) const;
    // Every entry, by key.
    const std::map<std::string, Value>& entries() const { return entries_; }

    // Each change is written through at once.
    Status SetInt(const std::string& key, int value) { return Set(key, value); }
    Status SetFloat(const std::string& key, float value) { return Set(key, value); }
    Status SetString(const std::string& key, std::string value) { return Set(key, std::move(value)); }
    Status DeleteKey(const std::string& key);

    // The default file: $XDG_CONFIG_HOME/hideout/preferences.json, or ~/.config/hideout/preferences.json.
    static std::filesystem::path DefaultFile();

private:
    static bool Parse(const std::string& text, std::map<std::string, Value>& read);
    // Says once why the file is left alone; every later write then fails with that reason.
    void RefuseWrites(std::string reason, Log& log);
    Status Set(const std::string& key, Value value);
    Status Save() const;

    std::filesystem::path file_;
    std::string writeRefusal_;
    std::map<std::string, Value> entries_;
};

}  // namespace engine
