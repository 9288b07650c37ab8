#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace services {
class Files;
}

namespace game {

// One save file of a store in the data folder ("data.dat", "event_data.dat"): reads the
// text out of its stream, writes it back atomically and keeps a damaged file for
// inspection. The player's old progress is never destroyed: a damaged file is moved
// aside before anything new is written, and a file that exists but cannot be opened,
// or cannot be moved aside, is never overwritten during this run.
class SaveFile {
public:
    enum class ReadStatus { Read, Missing, Damaged, Unopenable };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string text;   // the record's JSON when Read
        std::string error;  // what was wrong, for Damaged and Unopenable
    };

    explicit SaveFile(std::string_view fileName) : m_fileName(fileName) {}

    // Places the file in the data folder; before this the file is unbound and refuses writes.
    void Bind(const services::Files& files);
    bool IsBound() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }
    const std::string& FileName() const { return m_fileName; }

    ReadResult Read(const services::Files& files) const;

    // What a store does after loading its file.
    enum class LoadOutcome { Loaded, NewSave, NewSaveInMemory };
    // Reads the file and hands its text to `adopt`, which builds the live record (and may throw
    // on a record it cannot read). A missing file asks for a new save; a damaged one is moved
    // aside first; one that cannot be opened is kept, and the new save is never written over it.
    LoadOutcome Load(const services::Files& files, const std::function<void(const std::string&)>& adopt);
    // Looks at the file ahead of the load, without adopting anything: one that `validate` refuses (by
    // throwing) or that is no stream is moved aside now, one that cannot be opened is kept, so the
    // player can be told before playing. A sound file is left for Load.
    void Check(const services::Files& files, const std::function<void(const std::string&)>& validate);
    // Keeps the damaged file under a name of its own (Files::KeepAside, never replacing an older
    // one) and logs where it went. When it cannot be moved, later writes are refused so it survives.
    void MoveAside(const services::Files& files, std::string_view reason);
    // Refuses every later write during this run, with the reason logged once.
    void BlockWrites(std::string_view reason);
    bool WritesBlocked() const { return m_blocked; }

    // Writes the text in its stream form; false (with a log line) when refused or failed.
    bool Write(const services::Files& files, std::string_view text) const;

private:
    std::string m_fileName;
    std::string m_path;
    bool m_blocked = false;
};

}  // namespace game
