#pragma once
// Stored preferences: integer and text values by text key that outlive the
// run (progress, coins, the sound setting, the salon name).
//
// Every value is served from memory; a write changes memory at once and is
// queued, and the queue reaches the disk in one transaction on Save(),
// Close(), or the engine's per-frame Tick() at most once per
// kCommitIntervalSeconds of real time. The store is an SQLite file in WAL
// mode, so a killed process loses at most the changes of its last second and
// never damages what was committed. A store that SQLite finds damaged, or
// that is not ours, is moved aside and a fresh one started. One that cannot
// be used for any other reason (no permission, read-only, a folder or a link
// in its place, locked) is left exactly as it is: its values are read when
// they can be, the run keeps changes in memory only, and the game goes on.
// Stored values are type-checked as they are read; a key whose value is not
// of a kind the game writes is logged and reads as absent.
//
// Main thread only. Before Open() or UseMemoryOnly() the calls work on an
// empty memory-only store (with a one-time warning on the first write).

#include <string>
#include <string_view>

namespace engine {

class Prefs {
public:
    static constexpr double kCommitIntervalSeconds = 1.0;

    // Opens (or creates) the store at dbPath, closing any open one first.
    // Returns true when the values are backed by a file, false when the
    // store fell back to memory only.
    static bool Open(const std::string& dbPath);
    // Commits pending changes and closes the store; the values are dropped
    // from memory until the next Open().
    static void Close();
    // Closes any open store (committing it) and starts an empty store that
    // never touches the disk. For tests and tools.
    static void UseMemoryOnly();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // A key holds one kind at a time: setting the other kind replaces it, and
    // reading a key as the kind it does not hold gives the default.
    static void SetInt(std::string_view key, int value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Commits pending changes now. False (with a log line) when the commit
    // failed; the changes stay queued and are tried again.
    static bool Save();
    // Called by the engine once per frame with the real (unscaled) frame time.
    static void Tick(double realSeconds);

    // Whether the values are backed by a file.
    static bool persistent();
    // Whether progress is not being saved: Open() found no usable file, or
    // the last few commits in a row failed. Clears when a commit succeeds.
    static bool savingFails();
    // The store's file, empty when memory-only.
    static const std::string& path();
    static bool hasPendingChanges();
};

}  // namespace engine
