/*
 * Reads and replaces whole files and vets path names, handing failures back as a Status or a
 * reason text that is empty on success. A read checks the file's kind, then its reported size,
 * then counts the bytes as they arrive. A write fills a temporary file first and renames it over
 * the target as its last step. For a scene field, the name goes through DataPathFault before it is
 * joined to the data folder, and a fault is raised through the reader.
 */
#include "engine/file_guard.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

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
    // Collected in a local, so the caller's `text` is untouched when a read fails part way.
    std::string read;
    char chunk[1 << 16];
    // A short last read sets the stream's fail state yet still delivers bytes, so gcount() decides
    // too. A file of 70000 bytes comes as 65536, then 4464, then 0, which ends the loop.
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

// What a new file's permissions are when the umask has its say, as for a file opened the usual way.
mode_t NewFileMode() {
    // umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this gives 0644.
    return 0666 & ~mask;
}

// Writes every byte to `fd`, flushes it to disk and closes it; the reason of the first failure, else empty.
std::string WriteAndClose(int fd, std::string_view bytes) {
    std::string fault;
    // write may take fewer bytes than offered, so each pass continues from `written`; a call
    // interrupted by a signal (EINTR) is simply tried again.
    for (size_t written = 0; written < bytes.size() && fault.empty();) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            fault = std::strerror(errno);
        }
    }
    if (fault.empty() && ::fsync(fd) != 0) {
        fault = std::strerror(errno);
    }
    // The descriptor is closed even after a fault, but a close error is reported only if nothing
    // failed earlier, so the first reason is kept.
    if (::close(fd) != 0 && fault.empty()) {
        fault = std::strerror(errno);
    }
    return fault;
}

}  // namespace

Status WriteFileAtomically(const std::filesystem::path& link, std::string_view bytes) {
    std::error_code error;
    // Links are resolved first, so that the temporary file lies beside the real target and the
    // rename replaces that target, not the link. The weak form accepts a file that does not exist
    // yet.
    const std::filesystem::path file = std::filesystem::weakly_canonical(link, error);
    if (error) {
        return Status::Fail(link.string() + ": cannot resolve the path");
    }
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    const bool replacing = status.type() == std::filesystem::file_type::regular;
    if (!replacing && status.type() != std::filesystem::file_type::not_found) {
        return Status::Fail(file.string() + ": " + KindFault(status.type()));
    }
    // mkstemp overwrites the six X's in place, so `temporary` then holds the real name. Being in
    // the target's own folder matters because rename cannot move a file between file systems.
    std::string temporary = file.string() + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return Status::Fail(file.string() + ": cannot write beside the file (" + std::strerror(errno) + ")");
    }
    ::fchmod(fd, replacing ? static_cast<mode_t>(status.permissions()) : NewFileMode());
    if (const std::string fault = WriteAndClose(fd, bytes); !fault.empty()) {
        std::remove(temporary.c_str());
        return Status::Fail(file.string() + ": write failed (" + fault + ")");
    }
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        // The reason is copied before remove runs, since that call may change errno.
        const std::string fault = std::strerror(errno);
        std::remove(temporary.c_str());
        return Status::Fail(file.string() + ": cannot replace the file (" + fault + ")");
    }
    return Status::Ok();
}

Status ReadDataFile(const std::filesystem::path& file, std::string& text) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (std::string fault = KindFault(status.type()); !fault.empty()) {
        return Status::Fail(file.string() + ": " + fault);
    }
    // A failed size query is not refused here; the counting in ReadAtMostLimit still applies the
    // limit.
    if (const std::uintmax_t bytes = std::filesystem::file_size(file, error);
        !error && bytes > kMaxDataFileBytes) {
        return Status::Fail(file.string() + ": " + SizeFault(bytes));
    }
    return ReadAtMostLimit(file, text);
}

std::filesystem::path SetFileAside(const std::filesystem::path& file, std::string_view why) {
    const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    const std::filesystem::path aside = file.string() + "." + std::string(why) + "-" + std::to_string(stamp);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    return error ? std::filesystem::path() : aside;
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
    // Normalising first lets dots inside a path cancel out: "a/../b" becomes "b" and is accepted,
    // while "a/../../b" becomes "../b" and is refused. Only the leading part needs a look, as that
    // is where uncancelled dots end up.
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
        // The reasons from DataPathFault are worded to complete this sentence, as in "../x" is a
        // path that leaves the data folder.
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
