/*
 * Parses each JSON file on first request and hands out pointers to the stored result, keeping
 * failures alongside successes.
 */
#include "engine/prefab_cache.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/file_guard.h"

namespace engine {

Status ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out) {
    std::string text;
    if (Status read = ReadDataFile(file, text); !read.ok()) {
        return read;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which the check below
    // turns into a failed Status.
    out = nlohmann::json::parse(text, nullptr, false);
    if (out.is_discarded()) {
        return Status::Fail(file.string() + ": not valid JSON");
    }
    return Status::Ok();
}

struct PrefabCache::Entry {
    nlohmann::json root;
    Status status = Status::Ok();
};

PrefabCache::PrefabCache() = default;
PrefabCache::~PrefabCache() = default;

const nlohmann::json* PrefabCache::Find(const std::filesystem::path& file, Status& status) {
    // Paths compare element by element, so a/b.json and a/./b.json are parsed and held separately.
    auto found = entries_.find(file);
    if (found == entries_.end()) {
        auto entry = std::make_unique<Entry>();
        entry->status = ReadJsonFile(file, entry->root);
        found = entries_.emplace(file, std::move(entry)).first;
    }
    status = found->second->status;
    return status.ok() ? &found->second->root : nullptr;
}

}  // namespace engine
