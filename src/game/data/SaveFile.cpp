/*
 * Keeps one save file's path and its write permission for the run, and turns file trouble into a
 * decision about the player's progress. Bind must come first, because an empty path reads as
 * missing and refuses writes. Load and Check both go through Read, then send damaged bytes to
 * MoveAside and unopenable files to BlockWrites. The block flag they may set is what Write
 * consults before it encodes the text and replaces the file.
 */
#include "game/data/SaveFile.h"

#include <exception>
#include <filesystem>

#include "game/data/SaveFileStream.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"

namespace game {

void SaveFile::Bind(const services::Files& files)
{
    m_path = files.DataPath(m_fileName).string();
    if (m_path.empty()) {
        LOG_ERROR << "No place for " << m_fileName << " in the data folder; progress is kept in memory only";
    }
}

SaveFile::ReadResult SaveFile::Read(const services::Files& files) const
{
    ReadResult result;
    // An unbound file is reported as Missing too, so Load then answers NewSave although Write will
    // refuse until Bind finds a path.
    if (m_path.empty() || !files.Exists(m_path)) {
        result.status = ReadStatus::Missing;
        return result;
    }
    // Existence was tested first, so a failed read here means a file that is present. It must not
    // count as Missing, or the next save would replace it.
    std::optional<std::string> bytes = files.ReadFile(m_path);
    if (!bytes) {
        result.status = ReadStatus::Unopenable;
        result.error = "the file exists but cannot be opened";
        return result;
    }
    std::optional<std::string> text = SaveFileStream::Decode(*bytes, result.error);
    if (!text) {
        result.status = ReadStatus::Damaged;
        return result;
    }
    result.status = ReadStatus::Read;
    result.text = std::move(*text);
    return result;
}

SaveFile::LoadOutcome SaveFile::Load(const services::Files& files,
                                     const std::function<void(const std::string&)>& adopt)
{
    const ReadResult read = Read(files);
    switch (read.status) {
    case ReadStatus::Missing:
        LOG_INFO << "No " << m_fileName << " yet; starting a new save";
        return LoadOutcome::NewSave;
    case ReadStatus::Unopenable:
        BlockWrites(read.error);
        return LoadOutcome::NewSaveInMemory;
    case ReadStatus::Damaged:
        MoveAside(files, read.error);
        return LoadOutcome::NewSave;
    case ReadStatus::Read:
        break;
    }
    // Valid stream bytes can still hold a record that adopt rejects. Only exceptions derived from
    // std::exception lead to the move aside; others pass on to the caller.
    try {
        adopt(read.text);
    } catch (const std::exception& error) {
        MoveAside(files, error.what());
        return LoadOutcome::NewSave;
    }
    return LoadOutcome::Loaded;
}

void SaveFile::Check(const services::Files& files, const std::function<void(const std::string&)>& validate)
{
    const ReadResult read = Read(files);
    switch (read.status) {
    case ReadStatus::Missing:
        return;
    case ReadStatus::Unopenable:
        BlockWrites(read.error);
        return;
    case ReadStatus::Damaged:
        MoveAside(files, read.error);
        return;
    case ReadStatus::Read:
        break;
    }
    try {
        validate(read.text);
    } catch (const std::exception& error) {
        MoveAside(files, error.what());
    }
}

void SaveFile::MoveAside(const services::Files& files, std::string_view reason)
{
    // An empty path means the move failed and the old file still sits at m_path, so writes have to
    // be blocked to preserve it.
    const std::filesystem::path aside = files.KeepAside(m_path);
    if (!aside.empty()) {
        LOG_ERROR << m_fileName << " could not be read (" << reason << "); it was moved aside to "
                  << aside.filename().string() << " and a new save is started";
        return;
    }
    BlockWrites("it could not be read and could not be moved aside");
}

void SaveFile::BlockWrites(std::string_view reason)
{
    // The first reason wins: later calls neither log again nor lift the block.
    if (m_blocked) {
        return;
    }
    m_blocked = true;
    LOG_ERROR << m_fileName << " is left untouched for this run (" << reason
              << "); progress is kept in memory only";
}

bool SaveFile::Write(const services::Files& files, std::string_view text) const
{
    if (m_path.empty()) {
        LOG_ERROR << "Not saving " << m_fileName << ": the store has no place for it in the data folder";
        return false;
    }
    if (m_blocked) {
        LOG_WARNING << "Not saving " << m_fileName << ": the old file there is kept untouched for this run";
        return false;
    }
    if (!files.WriteFileAtomic(m_path, SaveFileStream::Encode(text))) {
        LOG_ERROR << "Saving " << m_fileName << " failed; the progress stays in memory for the next save";
        return false;
    }
    return true;
}

}  // namespace game
