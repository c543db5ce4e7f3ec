#include "engine/file_guard.h"

#include <fstream>
#include <system_error>

#include "engine/registration.h"

namespace engine {

namespace {

std::string KindFault(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::not_found:
            return "cannot open the file";
        case std::filesystem::file_type::directory:
            return "a directory, not a file";
        case std::filesystem::file_type::regular:
            return {};
        default:
            return "not a regular file (a device, pipe or socket)";
    }
}

std::string SizeFault(std::uintmax_t bytes) {
    return "the file holds " + std::to_string(bytes) + " bytes, more than the " +
           std::to_string(kMaxDataFileBytes >> 20) + " MB a data file may hold";
}

// The size is checked again while reading: a file that grows after the check stops at the limit.
Status ReadAtMostLimit(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Status::Fail(file.string() + ": cannot open the file");
    }
    std::string read;
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        read.append(chunk, static_cast<size_t>(in.gcount()));
        if (read.size() > kMaxDataFileBytes) {
            return Status::Fail(file.string() + ": " + SizeFault(read.size()));
        }
    }
    if (in.bad()) {
        return Status::Fail(file.string() + ": cannot read the file");
    }
    text = std::move(read);
    return Status::Ok();
}

}  // namespace

Status ReadDataFile(const std::filesystem::path& file, std::string& text) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (std::string fault = KindFault(status.type()); !fault.empty()) {
        return Status::Fail(file.string() + ": " + fault);
    }
    if (const std::uintmax_t bytes = std::filesystem::file_size(file, error);
        !error && bytes > kMaxDataFileBytes) {
        return Status::Fail(file.string() + ": " + SizeFault(bytes));
    }
    return ReadAtMostLimit(file, text);
}

std::string DataPathFault(std::string_view name) {
    if (name.empty()) {
        return "an empty file name";
    }
    if (name.find('\0') != std::string_view::npos) {
        return "a file name with a NUL character";
    }
    const std::filesystem::path path(name);
    if (path.has_root_path()) {
        return "an absolute path; file names are relative to the data folder";
    }
    const std::filesystem::path normal = path.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") {
        return "a path that leaves the data folder";
    }
    return {};
}

std::filesystem::path ReadDataPath(const FieldReader& reader) {
    ExpectType(reader, reader.value().is_string(), "a file name");
    const std::string name = reader.value().get<std::string>();
    if (std::string fault = DataPathFault(name); !fault.empty()) {
        reader.Fail("\"" + name + "\" is " + fault);
    }
    return reader.context().dataFolder() / name;
}

void ReadAssetField(const FieldReader& reader, const char* expected,
                    const std::function<Status(const std::filesystem::path&)>& load) {
    if (reader.value().is_null()) {
        return;
    }
    ExpectType(reader, reader.value().is_string(), expected);
    if (Status status = load(ReadDataPath(reader)); !status.ok()) {
        reader.Fail(status.message());
    }
}

}  // namespace engine
