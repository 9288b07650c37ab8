/*
 * Reads and writes the game's files under two roots, a data folder and a resource folder. DataPath
 * and ResourcePath turn relative names into full paths and answer an empty path for a refused
 * name; ReadFile, WriteFileAtomic and Exists treat an empty path as a failure, so a refusal
 * carries through a chain of calls. Saves go through a temporary file beside the target, and
 * RemoveStaleTemporaryFiles recognises leftovers of such writes by their names. KeepAside collects
 * the names it gave until TakeKeptAside hands them over, so these const methods do change shared
 * state.
 */
#include "platform/services/Files.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <tuple>
#include <utility>

namespace services {
namespace {

namespace fs = std::filesystem;

// The order matters: LoadResourceText tries them from left to right, so .json wins over .txt.
constexpr std::string_view kResourceExtensions[] = {".json", ".txt"};

// Gives an empty string for an unset variable, so callers treat unset and empty alike.
std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool WriteAll(int fd, std::string_view bytes)
{
    // write() may take fewer bytes than asked: if it takes 4 of 10, the view shrinks to the other
    // 6 and the loop goes on. An interrupted call is repeated with the same bytes.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; a failure here loses nothing, so it is not reported.
void SyncDirectory(const fs::path& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// rename() that fails with EEXIST instead of replacing `to`. Where the file system cannot say so
// atomically, an existing `to` is looked for first.
bool RenameWithoutReplacing(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // EINVAL and ENOSYS mean that the file system or the kernel lacks the no-replace rename. Other
    // errors, EEXIST among them, are real answers and stay in errno for the caller.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    std::error_code error;
    // symlink_status does not follow links, so a dangling link at the target also counts as taken.
    // errno is set by hand because KeepAside reads it to decide whether to try the next name.
    if (fs::exists(fs::symlink_status(to, error))) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

Files::Files(fs::path dataDirectory, fs::path resourcesRoot)
    : m_dataDirectory(std::move(dataDirectory)), m_resourcesRoot(std::move(resourcesRoot))
{}

fs::path Files::DefaultDataDirectory()
{
    // The first usable setting wins: GAME_DATA_DIR is taken as it stands, without the game's
    // folder name added, while the later choices add it.
    if (const std::string overridden = EnvironmentValue("GAME_DATA_DIR"); !overridden.empty()) {
        return fs::path(overridden);
    }
    // XDG asks to ignore relative values.
    if (const fs::path xdg = EnvironmentValue("XDG_DATA_HOME"); xdg.is_absolute()) {
        return xdg / kGameFolderName;
    }
    if (const std::string home = EnvironmentValue("HOME"); !home.empty()) {
        return fs::path(home) / ".local" / "share" / kGameFolderName;
    }
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    LOG_WARNING << "Neither GAME_DATA_DIR, XDG_DATA_HOME nor HOME is set; keeping game data in the temporary folder";
    return (error ? fs::path("/tmp") : temp) / kGameFolderName;
}

fs::path Files::DefaultResourcesRoot()
{
    return fs::path(GAME_DATA_DIR);
}

bool Files::IsSafeRelativePath(std::string_view relative)
{
    // A NUL would end the path early in system calls, which take C strings, so the path opened
    // would differ from the one checked.
    if (relative.empty() || relative.find('\0') != std::string_view::npos) {
        return false;
    }
    const fs::path path(relative);
    if (path.is_absolute() || path.has_root_path()) {
        return false;
    }
    // Compares whole components: "a/../b" is refused although it would resolve inside the root,
    // while "a/..b" passes. This is a check of the text alone and does not look at links on disk.
    return std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

fs::path Files::DataPath(std::string_view relative) const
{
    if (!IsSafeRelativePath(relative)) {
        LOG_WARNING << "Refused data path '" << relative << "': it must be relative and stay inside the data folder";
        return {};
    }
    return m_dataDirectory / fs::path(relative);
}

bool Files::EnsureDataDirectory() const
{
    std::error_code error;
    // An existing folder is not an error, so this can be called repeatedly.
    fs::create_directories(m_dataDirectory, error);
    if (error) {
        LOG_ERROR << "Could not create the data folder: " << error.message();
        return false;
    }
    return true;
}

std::optional<std::string> Files::ReadFile(const fs::path& path) const
{
    if (path.empty()) {
        return std::nullopt;
    }
    // Open, size, one read, close: a load reads hundreds of small texts, and a stream pair or a stat
    // before the open costs more than the read itself.
    // Non-blocking, so a pipe under a resource name cannot hold the open; a regular file ignores it.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status {};
    // The type is checked on the open descriptor, so it describes the very file that will be read.
    // Folders, pipes and devices are turned away here.
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        std::error_code error;
        // Tells a missing file, which is an ordinary outcome logged at debug level, from one that
        // exists but cannot be opened, which earns a warning.
        if (!fs::is_regular_file(path, error)) {
            LOG_DEBUG << "No file " << DisplayName(path);
        } else {
            LOG_WARNING << "Could not read " << DisplayName(path);
        }
        return std::nullopt;
    }
    std::string contents;
    // One byte more than the size, so a file that grew since is read on to its end.
    contents.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    bool failed = false;
    while (true) {
        // Reached when the file grew. With a size of 10 the buffer holds 11; if all 11 fill up, it
        // doubles to 22 and reading goes on until read() returns 0.
        if (filled == contents.size()) {
            contents.resize(contents.size() * 2);
        }
        const ssize_t got = ::read(descriptor, contents.data() + filled, contents.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        filled += static_cast<std::size_t>(got);
        if (filled == static_cast<std::size_t>(status.st_size) && filled < contents.size()) {
            break;  // the whole size, and not the byte asked beyond it: the end, without a read more to see it
        }
    }
    ::close(descriptor);
    if (failed) {
        LOG_WARNING << "Could not read " << DisplayName(path);
        return std::nullopt;
    }
    // Cuts off the unused tail: the spare byte, and more if the file shrank or the buffer was
    // doubled.
    contents.resize(filled);
    return contents;
}

// Replaces a file as a whole: the bytes go to a temporary file in the same folder, are flushed to
// disk, and then take the target's name by rename. A failure at any step before the rename
// succeeds removes the temporary file, if one was made, and leaves the old target in place.
bool Files::WriteFileAtomic(const fs::path& path, std::string_view bytes) const
{
    if (path.empty() || !path.has_filename()) {
        LOG_ERROR << "Refused an atomic write without a file name";
        return false;
    }
    const fs::path directory = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    // A folder that cannot be made shows up as the failure to create the temporary file below.
    std::error_code ignored;
    fs::create_directories(directory, ignored);

    // mkstemp keeps the temporary file private to this user, and unique if two writers race.
    std::string tempName = (directory / (path.filename().string() + std::string(kTemporaryInfix) + "XXXXXX")).string();
    auto fail = [&](const char* step, int code) {
        LOG_WARNING << "Could not write " << DisplayName(path) << " (" << step << ": " << std::strerror(code)
                    << "); the previous file is kept";
        return false;
    };
    // A simulated failure reports the error a real one at that step would most likely give.
    auto simulated = [&](WriteStage stage) { return m_failAt == stage; };

    // mkstemp writes the chosen name into tempName, which the unlink and rename calls below then
    // use.
    const int fd = simulated(WriteStage::Open) ? -1 : ::mkstemp(tempName.data());
    if (fd < 0) {
        return fail("create temporary file", simulated(WriteStage::Open) ? EACCES : errno);
    }
    // The error code arrives as an argument, so it is read before close() and unlink() can
    // overwrite errno.
    auto abandon = [&](const char* step, int code) {
        ::close(fd);
        ::unlink(tempName.c_str());
        return fail(step, code);
    };
    if (simulated(WriteStage::Write) || !WriteAll(fd, bytes)) {
        return abandon("write", simulated(WriteStage::Write) ? ENOSPC : errno);
    }
    // The data must reach the disk before the rename; otherwise a power loss could leave the new
    // name on an incomplete file.
    if (simulated(WriteStage::Sync) || ::fsync(fd) != 0) {
        return abandon("flush", simulated(WriteStage::Sync) ? EIO : errno);
    }
    // Not handled through abandon(), which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(tempName.c_str());
        return fail("close", code);
    }
    if (simulated(WriteStage::Rename) || ::rename(tempName.c_str(), path.c_str()) != 0) {
        const int code = simulated(WriteStage::Rename) ? EXDEV : errno;
        ::unlink(tempName.c_str());
        return fail("rename", code);
    }
    SyncDirectory(directory);
    return true;
}

// Unlike KeepAside, this replaces a file that already has the new name, which the log rotation
// relies on.
bool Files::MoveAside(const fs::path& path, const fs::path& newPath) const
{
    std::error_code error;
    fs::rename(path, newPath, error);
    if (error) {
        LOG_ERROR << "Could not move " << DisplayName(path) << " aside to " << DisplayName(newPath) << ": "
                  << error.message();
        return false;
    }
    return true;
}

fs::path Files::KeepAside(const fs::path& path) const
{
    // Tries the plain damaged suffix first, then the same with ".2", ".3" and so on up to the
    // limit. A taken name moves on to the next number; a different error ends the search, since
    // another name would not help.
    for (int n = 1; n <= kMaxKeptAside; ++n) {
        fs::path aside = path;
        aside += kDamagedSuffix;
        if (n > 1) {
            aside += "." + std::to_string(n);
        }
        if (!RenameWithoutReplacing(path, aside)) {
            const int code = errno;
            if (code == EEXIST) {
                continue;
            }
            LOG_ERROR << "Could not move " << DisplayName(path) << " aside to " << DisplayName(aside) << ": "
                      << std::strerror(code);
            return {};
        }
        m_keptAside.push_back(aside.filename().string());
        return aside;
    }
    LOG_ERROR << "Could not move " << DisplayName(path) << " aside: " << kMaxKeptAside
              << " damaged copies of it are kept already";
    return {};
}

std::vector<std::string> Files::TakeKeptAside() const
{
    // Empties the list while returning it, so a name is handed over once.
    return std::exchange(m_keptAside, {});
}

bool Files::IsTemporaryFileName(std::string_view fileName)
{
    // mkstemp replaces the six X of "<name>.tmp.XXXXXX" with letters and digits.
    constexpr std::size_t kRandomLength = 6;
    const std::size_t infix = kTemporaryInfix.size() + kRandomLength;
    // For "a.json.tmp.Ab12Cd" the tail is 11 characters, 5 for the infix and 6 random, so the
    // infix is looked for at position 6. A name made of the tail alone is refused, as no target
    // name stands before it.
    if (fileName.size() <= infix ||
        fileName.substr(fileName.size() - infix, kTemporaryInfix.size()) != kTemporaryInfix) {
        return false;
    }
    const std::string_view random = fileName.substr(fileName.size() - kRandomLength);
    return std::all_of(random.begin(), random.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Looks at the top level of the data folder, not at subfolders. The name does not tell a leftover
// from a write still under way, so call this while no write is running.
int Files::RemoveStaleTemporaryFiles() const
{
    std::error_code error;
    if (!fs::is_directory(m_dataDirectory, error)) {
        return 0;
    }
    int removed = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_dataDirectory, error)) {
        std::error_code entryError;
        // is_regular_file follows links, so links are excluded separately.
        if (!IsTemporaryFileName(entry.path().filename().string()) || !entry.is_regular_file(entryError) ||
            entry.is_symlink(entryError)) {
            continue;
        }
        // A false result without an error means the file was already gone; it is neither counted
        // nor reported.
        if (fs::remove(entry.path(), entryError)) {
            ++removed;
        } else if (entryError) {
            LOG_WARNING << "Could not remove the stale temporary file " << DisplayName(entry.path()) << ": "
                        << entryError.message();
        }
    }
    if (removed > 0) {
        LOG_INFO << "Removed " << removed << " temporary file(s) left by interrupted writes";
    }
    return removed;
}

bool Files::Exists(const fs::path& path) const
{
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

bool Files::Remove(const fs::path& path) const
{
    std::error_code error;
    // Removing a file that does not exist sets no error, so it counts as success.
    fs::remove(path, error);
    if (error) {
        LOG_WARNING << "Could not remove " << DisplayName(path) << ": " << error.message();
        return false;
    }
    return true;
}

fs::path Files::ResourcePath(std::string_view relative) const
{
    if (!IsSafeRelativePath(relative)) {
        LOG_WARNING << "Refused resource path '" << relative << "': it must be relative and stay inside the resources";
        return {};
    }
    return m_resourcesRoot / fs::path(relative);
}

std::optional<std::string> Files::LoadResourceText(std::string_view pathWithoutExtension) const
{
    const fs::path base = ResourcePath(pathWithoutExtension);
    if (base.empty()) {
        return std::nullopt;
    }
    for (std::string_view extension : kResourceExtensions) {
        fs::path candidate = base;
        // Appends instead of replacing an extension, so "level.1" becomes "level.1.json".
        candidate += extension;
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) {
            // The first file found decides: if it cannot be read, the result is nullopt and the
            // .txt is not tried.
            return ReadFile(candidate);
        }
    }
    LOG_DEBUG << "No resource " << pathWithoutExtension << " (.json or .txt)";
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> Files::LoadResourceFolder(std::string_view folder) const
{
    std::vector<std::pair<std::string, std::string>> entries;
    const fs::path directory = ResourcePath(folder);
    std::error_code error;
    if (directory.empty() || !fs::is_directory(directory, error)) {
        LOG_WARNING << "No resource folder " << folder;
        return entries;
    }
    struct Listed {
        std::string stem;
        std::string extension;
        fs::path path;
    };
    std::vector<Listed> files;
    // Lists this folder alone, without descending, and in no defined order, hence the sort below.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        std::string extension = entry.path().extension().string();
        const bool isResource = std::find(std::begin(kResourceExtensions), std::end(kResourceExtensions), extension) !=
                                std::end(kResourceExtensions);
        if (isResource && entry.is_regular_file(error)) {
            files.push_back(Listed{entry.path().stem().string(), std::move(extension), entry.path()});
        }
    }
    // Sorting by name then by extension puts a .json before a .txt of the same name; that one wins, as in
    // LoadResourceText. The keys are taken once per file, not once per comparison.
    std::sort(files.begin(), files.end(), [](const Listed& a, const Listed& b) {
        return std::tie(a.stem, a.extension) < std::tie(b.stem, b.extension);
    });
    entries.reserve(files.size());
    for (Listed& file : files) {
        // After the sort equal stems are neighbours, so comparing with the last kept entry is
        // enough: a.json, a.txt and b.txt give one entry for a and one for b.
        if (!entries.empty() && entries.back().first == file.stem) {
            continue;
        }
        // A file that cannot be read is left out; the rest of the folder still loads.
        if (std::optional<std::string> text = ReadFile(file.path)) {
            entries.emplace_back(std::move(file.stem), std::move(*text));
        }
    }
    return entries;
}

// Shortens a path for log lines so that they do not show where the roots lie. With a root of
// /data/game, /data/game/saves/a.json becomes saves/a.json; /data/other/b.txt gives a relative
// path starting with "..", so unless the other root holds it, just b.txt is shown.
std::string Files::DisplayName(const fs::path& path) const
{
    for (const fs::path& root : {m_dataDirectory, m_resourcesRoot}) {
        const fs::path relative = path.lexically_relative(root);
        if (!relative.empty() && *relative.begin() != "..") {
            return relative.string();
        }
    }
    return path.filename().string();
}

}  // namespace services
