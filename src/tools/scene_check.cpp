/*
 * Checks each file in a world of its own and collects at most one fault from it as text, where an
 * empty string means none. A file is first told apart as an animator controller or a scene; a
 * scene is then built, its pictures are read and its navigation mesh is baked, each stage using
 * what the build left behind. The folder searches find the data folder that a file's paths start
 * from.
 */
#include "tools/scene_check.h"

#include <algorithm>
#include <ostream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/media/animator.h"
#include "engine/media/picture_file.h"
#include "engine/nav/navigation.h"
#include "engine/prefab_cache.h"
#include "engine/printable_text.h"
#include "engine/registration.h"
#include "engine/scene_loader.h"

namespace tools {

namespace {

using engine::Json;

// The same test as the schema's.
bool IsAnimatorController(const Json& file) {
    // A file with both "objects" and "states" counts as a scene.
    return file.is_object() && !file.contains("objects") && file.contains("states");
}

// Reads into a controller that is thrown away, since only the reader's exception matters. The
// caller puts the file name in front of the returned text.
std::string CheckAnimatorController(engine::World& world, const Json& file) {
    engine::LoadContext context(world, world.dataFolder());
    engine::AnimatorController controller;
    try {
        engine::FieldCodec<engine::AnimatorController>::Read(engine::FieldReader(file, context), controller);
    } catch (const engine::SceneError& error) {
        return error.path() + ": " + error.what();
    }
    return {};
}

// The first picture the file names that the window would not load, alone or with the ones before it, in
// the loader's form; empty when all of them load.
std::string CheckPictures(const std::string& file, const engine::SceneBuild& build,
                          const std::filesystem::path& dataFolder) {
    // One budget runs through all the file's pictures, so one that would fit alone can still fail
    // after others.
    engine::PictureBudget budget;
    std::set<std::filesystem::path> taken;
    for (const engine::NamedPicture& named : build.pictures) {
        const std::filesystem::path path = dataFolder / engine::PictureFile(named.name);
        // A picture named twice is read and charged to the budget once.
        if (!taken.insert(path).second) {
            continue;
        }
        engine::EncodedPicture picture;
        engine::Status usable = engine::ReadPictureFile(path, picture);
        if (usable.ok()) {
            usable = budget.Take(path, picture.size);
        }
        if (!usable.ok()) {
            return file + ": " + named.path + ": picture \"" + named.name + "\" not loaded (" +
                   usable.message() + ")";
        }
    }
    return {};
}

// The file's fault in the loader's words; empty when it is clean.
std::string CheckFile(const std::string& file, const DataFolderOf& dataFolderOf) {
    engine::World world;
    // Set before anything is read, because the load context and the picture paths take the folder
    // from the world.
    world.SetDataFolder(dataFolderOf(file));
    // Read through the loader's guard (no devices, no huge files); a file it refuses is reported by the
    // scene build below in the same words.
    if (Json parsed; engine::ReadJsonFile(file, parsed).ok() && IsAnimatorController(parsed)) {
        const std::string fault = CheckAnimatorController(world, parsed);
        return fault.empty() ? fault : file + ": " + fault;
    }
    engine::Scene& scene = world.NewScene();
    engine::SceneBuild build;
    if (const engine::Status built = engine::SceneLoader::Build(scene, file, build); !built.ok()) {
        return built.message();
    }
    // Needs the finished build, which lists the pictures together with the JSON path that named
    // each.
    if (std::string fault = CheckPictures(file, build, world.dataFolder()); !fault.empty()) {
        return fault;
    }
    const bool hasStatic =
        std::any_of(build.objects.begin(), build.objects.end(),
                    [](const engine::SceneObject* object) { return object->navigationStatic(); });
    if (hasStatic) {
        if (const engine::Status baked = scene.navigation().Bake(build.navigation); !baked.ok()) {
            return file + ": navigation mesh: " + baked.message();
        }
    }
    return {};
}

}  // namespace

std::filesystem::path FindUpwards(std::filesystem::path start, const std::filesystem::path& data) {
    // The parent of a root is the root itself, so the loop has to stop there; a relative path ends
    // by becoming empty.
    for (; !start.empty() && start != start.root_path(); start = start.parent_path()) {
        if (std::filesystem::exists(start / data / "scenes.json")) {
            return start / data;
        }
    }
    return {};
}

std::filesystem::path DataFolderAbove(const std::string& file) {
    // Made absolute first, so that a bare file name also has folders above it to search.
    const std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
    std::filesystem::path found = FindUpwards(folder, "");
    return found.empty() ? folder : found;
}

int CheckFiles(const std::vector<std::string>& files, const DataFolderOf& dataFolderOf, std::ostream& out) {
    int faulty = 0;
    for (const std::string& file : files) {
        if (const std::string fault = CheckFile(file, dataFolderOf); !fault.empty()) {
            out << engine::PrintableText(fault) << '\n';
            ++faulty;
        }
    }
    // A faulty file does not stop the run, and three faulty files still give 1, not 3.
    return faulty == 0 ? 0 : 1;
}

}  // namespace tools
