/*
 * Loads and saves the settings as one JSON object, checking each member on its own so that one
 * wrong value costs only its own default. Load lets a Reader take the known members out of the
 * parsed object and keeps the remainder as text; Save writes the current values over that
 * remainder. A fault found by Load sets bad_, which makes the next Save move the file aside before
 * it writes. Save relies on what Load noted, so Load belongs first.
 */
#include "app/settings/settings_file.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/settings/key_bindings.h"
#include "engine/file_guard.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/type_registry.h"
#include "touch/keys.h"

namespace app {

namespace {

using Json = nlohmann::json;

// Reads the members it knows out of a settings object, each into its place or, when it is not what that
// setting holds, leaving the default and noting what is wrong.
class Reader {
public:
    // The Reader removes members from the caller's object itself, so that object must outlive it
    // and is changed by it.
    explicit Reader(Json& members) : members_(members) {}

    void Number(const char* key, float& out, float min, float max) {
        Read(key, "a number from " + Printed(min) + " to " + Printed(max), [&](const Json& value) {
            // Both bounds are allowed, and the value is compared as a double before it is
            // narrowed: for a range of 0.5 to 10, 10 passes while 10.01 is refused and leaves the
            // default in place.
            if (!value.is_number() || !(value.get<double>() >= min && value.get<double>() <= max)) {
                return false;
            }
            out = value.get<float>();
            return true;
        });
    }

    void Flag(const char* key, bool& out) {
        Read(key, "true or false", [&](const Json& value) {
            if (!value.is_boolean()) {
                return false;
            }
            out = value.get<bool>();
            return true;
        });
    }

    void Size(const char* key, glm::ivec2& out, int min, int max) {
        Read(key, "[width, height], each from " + std::to_string(min) + " to " + std::to_string(max),
             [&](const Json& value) {
                 // Only JSON integers pass, so 1280.0 is refused. The comparison is made in 64
                 // bits, so that 5000000000 fails the upper bound instead of being cut down to an
                 // int first.
                 const auto fits = [&](const Json& side) {
                     return side.is_number_integer() && side.get<int64_t>() >= min &&
                            side.get<int64_t>() <= max;
                 };
                 // The size is tested before the two elements are read, since indexing a const
                 // array past its end is undefined.
                 if (!value.is_array() || value.size() != 2 || !fits(value[0]) || !fits(value[1])) {
                     return false;
                 }
                 out = {value[0].get<int>(), value[1].get<int>()};
                 return true;
             });
    }

    // {"Interact": "E", ...}: every action named once, each with a key it may have, no key twice.
    void Keys(const char* key, KeyChoices& out) {
        // All or nothing: the keys gather in a local map, and the caller's choices are replaced
        // only after every entry and the merged table have passed.
        Read(key, "an object of actions and the keys they may have, no key twice", [&](const Json& value) {
            KeyChoices read;
            if (!value.is_object()) {
                return false;
            }
            for (auto entry = value.begin(); entry != value.end(); ++entry) {
                const std::optional<kit::Action> action = ActionNamed(entry.key());
                // A value that is not a string becomes -1, which KeyRefusal turns down, so no
                // separate test for the kind is needed.
                const int code = entry->is_string() ? touch::keys::FromName(entry->get<std::string>()) : -1;
                if (!action || !KeyRefusal(*action, code).empty()) {
                    return false;
                }
                read[*action] = code;
            }
            // Duplicates are looked for in the whole merged table, not just among the file's
            // entries: a file that gives one action F, while another still has F by default, is
            // refused although it names F once. Rows without a key are passed over, as several may
            // have none.
            std::set<int> used;
            for (const kit::Binding& row : WithPlayerKeys(DefaultBindings(), read)) {
                if (row.key >= 0 && !used.insert(row.key).second) {
                    return false;
                }
            }
            out = std::move(read);
            return true;
        });
    }

    const std::vector<std::string>& faults() const { return faults_; }

private:
    // Shared path of the typed readers: `take` checks the value, stores it and returns false when
    // it does not fit. A member that is absent is no fault and leaves the default.
    template <class Take>
    void Read(const char* key, const std::string& expected, Take take) {
        const auto found = members_.find(key);
        if (found == members_.end()) {
            return;
        }
        if (!take(*found)) {
            faults_.push_back(std::string("\"") + key + "\" is not " + expected);
        }
        // Removed whether it was good or not, so that only entries unknown to the reader remain
        // for Load to keep.
        members_.erase(found);
    }

    static std::string Printed(float value) {
        char text[32];
        // %g drops trailing zeros, so the message says 0.5 and 10, where std::to_string would give
        // 0.500000 and 10.000000.
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return text;
    }

    static std::optional<kit::Action> ActionNamed(const std::string& name) {
        const std::vector<engine::EnumValue>* values = engine::Types().EnumValues(typeid(kit::Action));
        // The registry gives null for an unregistered type, which then reads as an empty list.
        // Values outside the button actions are passed over, because the result is later used to
        // index the binding table.
        for (const engine::EnumValue& value : values ? *values : std::vector<engine::EnumValue>{}) {
            if (value.name == name && value.value >= 0 && value.value < kit::kButtonActionCount) {
                return static_cast<kit::Action>(value.value);
            }
        }
        return std::nullopt;
    }

    Json& members_;
    std::vector<std::string> faults_;
};

std::string Joined(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& fault : faults) {
        text += (text.empty() ? "" : "; ") + fault;
    }
    return text;
}

// `json` arrives holding the entries to keep; known names are assigned over it, and the rest go
// through unchanged.
Json Written(const Settings& settings, Json json) {
    json["lookSensitivity"] = settings.lookSensitivity;
    json["invertLook"] = settings.invertLook;
    json["fieldOfView"] = settings.fieldOfView;
    json["fullscreen"] = settings.fullscreen;
    json["resolution"] = {settings.resolution.x, settings.resolution.y};
    json["vsync"] = settings.vsync;
    json["brightness"] = settings.brightness;
    json["subtitles"] = settings.subtitles;
    json["textSize"] = settings.textSize;
    // Built from an empty object instead of merged, so that a key the player has set back to its
    // default disappears from the file.
    Json keys = Json::object();
    for (const auto& [action, key] : settings.keys) {
        keys[ActionName(action)] = touch::keys::Name(key);
    }
    json["keys"] = std::move(keys);
    return json;
}

}  // namespace

std::filesystem::path SettingsFile::DefaultFile() {
    return engine::Preferences::DefaultFile().parent_path() / "settings.json";
}

Settings SettingsFile::Load(engine::Log& log) {
    Settings settings;
    // Everything noted by an earlier Load is reset, so the file can be read again.
    firstStart_ = false;
    bad_ = false;
    unknownEntries_.clear();
    std::error_code error;
    if (file_.empty()) {
        return settings;
    }
    // symlink_status looks at the link itself, so a link to a missing target counts as a file that
    // is there: it is not a first start, and the read below decides. The same goes for a status
    // that fails for another reason.
    if (std::filesystem::symlink_status(file_, error).type() == std::filesystem::file_type::not_found) {
        firstStart_ = true;
        return settings;
    }
    // Said once, whatever is wrong; what the file holds stays there until a setting is saved.
    const auto refuse = [&](const std::string& what, const char* defaults) {
        bad_ = true;
        log.Warning("Settings file " + file_.string() + what + "; " + defaults +
                    ", and the file is kept as it is until a setting changes");
        return settings;
    };
    std::string text;
    if (const engine::Status read = engine::ReadDataFile(file_, text); !read.ok()) {
        return refuse(" cannot be read (" + read.message() + ")", "the defaults apply");
    }
    // With exceptions turned off, a syntax error gives a discarded value, which is tested next.
    Json members = Json::parse(text, nullptr, false);
    if (members.is_discarded() || !members.is_object()) {
        return refuse(" is not a JSON object of settings", "the defaults apply");
    }
    Reader reader(members);
    reader.Number("lookSensitivity", settings.lookSensitivity, Settings::kMinSensitivity,
                  Settings::kMaxSensitivity);
    reader.Flag("invertLook", settings.invertLook);
    reader.Number("fieldOfView", settings.fieldOfView, Settings::kMinFieldOfView, Settings::kMaxFieldOfView);
    reader.Flag("fullscreen", settings.fullscreen);
    reader.Size("resolution", settings.resolution, Settings::kMinResolution, Settings::kMaxResolution);
    reader.Flag("vsync", settings.vsync);
    reader.Number("brightness", settings.brightness, Settings::kMinBrightness, Settings::kMaxBrightness);
    reader.Flag("subtitles", settings.subtitles);
    reader.Number("textSize", settings.textSize, Settings::kMinTextSize, Settings::kMaxTextSize);
    reader.Keys("keys", settings.keys);
    // What the reader left behind: from {"vsync": false, "theme": "x"} only {"theme": "x"} stays,
    // and it returns to the file with the next save.
    unknownEntries_ = members.dump();
    if (!reader.faults().empty()) {
        // Called for the warning and the flag; the returned copy is not needed, since the good
        // values read so far are returned below.
        refuse(": " + Joined(reader.faults()), "their defaults apply");
    }
    return settings;
}

engine::Status SettingsFile::SetBadFileAside(engine::Log& log) {
    std::error_code error;
    // Only a regular file is moved. For a link, a folder or a status that cannot be read the path
    // stays empty, which is handled like a failed move.
    const std::filesystem::path aside =
        std::filesystem::is_regular_file(std::filesystem::symlink_status(file_, error))
            ? engine::SetFileAside(file_, "bad")
            : std::filesystem::path();
    if (aside.empty()) {
        writeRefusal_ = "Settings file " + file_.string() +
                        " cannot be set aside; it is left as it is and settings last for this run only";
        log.Error(writeRefusal_);
        return engine::Status::Fail(writeRefusal_);
    }
    log.Info("Settings file " + file_.string() + " that could not be used is kept as " + aside.string() +
             "; the settings are saved afresh");
    // Cleared only after the move has worked, so the following saves write straight to the file.
    bad_ = false;
    return engine::Status::Ok();
}

engine::Status SettingsFile::Save(const Settings& settings, engine::Log& log) {
    if (file_.empty()) {
        return engine::Status::Ok();
    }
    // Nothing clears the refusal, so each later save ends here with the same message and without
    // another attempt.
    if (!writeRefusal_.empty()) {
        return engine::Status::Fail(writeRefusal_);
    }
    if (bad_) {
        if (engine::Status aside = SetBadFileAside(log); !aside.ok()) {
            return aside;
        }
    }
    // There are no entries to carry over when Load found no file or could not parse it, so the
    // object starts empty.
    const Json kept = unknownEntries_.empty() ? Json::object() : Json::parse(unknownEntries_, nullptr, false);
    std::error_code error;
    // The path is resolved first, so that for a link the folder made is that of its target. Errors
    // here are not looked at; the status of the write below is what the caller gets.
    std::filesystem::create_directories(std::filesystem::weakly_canonical(file_, error).parent_path(), error);
    const engine::Status written = engine::WriteFileAtomically(file_, Written(settings, kept).dump(2) + "\n");
    // A failed write leaves the first start standing, as there is still no file.
    if (written.ok()) {
        firstStart_ = false;
    }
    return written;
}

}  // namespace app
