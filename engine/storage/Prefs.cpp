#include "engine/storage/Prefs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Keys and text values are player-typed at times; anything this large is a
// bug, and letting it through would make every later commit fail.
constexpr size_t kMaxTextBytes = 1 << 20;
// The game keeps a handful of keys. A store with far more was not written by
// it, and loading it all would take memory without bound.
constexpr size_t kMaxKeys = 10000;
// Entries that are skipped while loading are named one by one up to here.
constexpr int kMaxNamedSkips = 10;
// Commits are tried once a second; this many failing in a row is no passing
// lock any more, and the player is told.
constexpr int kFailedCommitsBeforeTrouble = 3;

constexpr int kKindInt = 0;
constexpr int kKindText = 1;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL, "
    "ival INTEGER NOT NULL DEFAULT 0, "
    "sval TEXT NOT NULL DEFAULT '') WITHOUT ROWID";

struct Value {
    bool text = false;
    int i = 0;
    std::string s;
};

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using ValueMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

// The open SQLite file and its prepared statements.
struct Db {
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;

    void Close() {
        for (sqlite3_stmt** st : {&begin, &commit, &rollback, &upsert, &erase, &eraseAll}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
        // The last connection to close checkpoints the WAL into the main file.
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }
};

struct State {
    ValueMap values;
    // Keys written since the last commit; their current state is in values.
    KeySet dirty;
    bool eraseAllPending = false;
    Db store;
    std::string path;
    bool configured = false;
    double sinceCommit = 0.0;
    bool commitFailing = false;
    int failedCommits = 0;
    // Open() could not give the values a file this run.
    bool unsaved = false;

    ~State();
};

bool Flush(State& s, bool quiet);

State::~State() {
    // Exiting without Close() still saves what it can. No logging here: the
    // log may already be gone.
    Flush(*this, true);
    store.Close();
}

State& S() {
    static State s;
    return s;
}

// Runs a statement to completion and resets it. SQLITE_OK or the error code.
int Run(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return (rc == SQLITE_DONE || rc == SQLITE_ROW) ? SQLITE_OK : rc;
}

// Runs sql and collects the first column of every row as text.
int QueryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    rows.clear();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        rows.emplace_back(t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(st, 0))) : std::string());
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Ok: open for reading and writing. ReadOnly: the values were read but the
// file cannot take changes. Damaged: SQLite found the file is not a sound
// store of ours. Unavailable: it cannot be used now, for a reason that may
// pass or that is the player's to fix.
enum class Outcome { Ok, ReadOnly, Damaged, Unavailable };

// Damage that a fresh store cures; anything else (busy, locked, disk full,
// read-only, permissions, I/O errors) may pass, so the file is left alone.
Outcome Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Outcome::Damaged;
        default:
            return Outcome::Unavailable;
    }
}

std::string ErrText(sqlite3* db, int rc) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (msg.empty()) msg = sqlite3_errstr(rc);
    return msg;
}

// Whether the prefs table has our columns: Ok, Damaged when it has others.
Outcome CheckSchema(sqlite3* db, std::string& reason) {
    sqlite3_stmt* st = nullptr;
    int rc =
        sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        reason = ErrText(db, rc);
        return Classify(rc);
    }
    struct Column {
        const char* name;
        const char* type;
        int pk;
    };
    static constexpr Column kExpected[] = {
        {"key", "TEXT", 1}, {"kind", "INTEGER", 0}, {"ival", "INTEGER", 0}, {"sval", "TEXT", 0}};
    size_t n = 0;
    bool ok = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        int pk = sqlite3_column_int(st, 2);
        if (n >= std::size(kExpected) || !name || !type || std::string_view(name) != kExpected[n].name ||
            std::string_view(type) != kExpected[n].type || pk != kExpected[n].pk)
            ok = false;
        ++n;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        reason = ErrText(db, rc);
        return Classify(rc);
    }
    if (!ok || n != std::size(kExpected)) {
        reason = "the prefs table has the wrong columns";
        return Outcome::Damaged;
    }
    return Outcome::Ok;
}

const char* TypeName(int sqliteType) {
    switch (sqliteType) {
        case SQLITE_INTEGER:
            return "a whole number";
        case SQLITE_FLOAT:
            return "a fraction";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "binary data";
        default:
            return "nothing";
    }
}

// A file path as the path of a file: URI.
std::string UriPath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7F) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Reads the rows of the prefs table into values, checking each column's
// stored type: SQLite keeps whatever a row was given, whatever the column
// says. A row that is not one the game could have written is skipped with a
// log line naming it, so that key alone falls back to its default.
int LoadValues(sqlite3* db, const std::string& path, ValueMap& values) {
    sqlite3_stmt* load = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, ival, sval FROM prefs", -1, &load, nullptr);
    if (rc != SQLITE_OK) return rc;
    int skipped = 0;
    auto skip = [&](const std::string& key, const std::string& why) {
        if (++skipped <= kMaxNamedSkips)
            Log::Warning("stored preferences " + path + ": '" + key + "' " + why +
                         "; it is ignored and falls back to its default");
    };
    while ((rc = sqlite3_step(load)) == SQLITE_ROW) {
        if (sqlite3_column_type(load, 0) != SQLITE_TEXT) {
            skip("(a key)", std::string("is stored as ") + TypeName(sqlite3_column_type(load, 0)));
            continue;
        }
        const auto keyBytes = static_cast<size_t>(sqlite3_column_bytes(load, 0));
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(load, 0));
        if (keyBytes > kMaxTextBytes) {
            skip("(a key)", "is longer than " + std::to_string(kMaxTextBytes) + " bytes");
            continue;
        }
        std::string key = k ? std::string(k, keyBytes) : std::string();
        if (values.size() >= kMaxKeys) {
            Log::Warning("stored preferences " + path + " hold more than " + std::to_string(kMaxKeys) +
                         " keys; the rest are ignored");
            break;
        }
        const int kindType = sqlite3_column_type(load, 1);
        const sqlite3_int64 kind = kindType == SQLITE_INTEGER ? sqlite3_column_int64(load, 1) : -1;
        Value v;
        if (kind == kKindInt) {
            const int type = sqlite3_column_type(load, 2);
            if (type != SQLITE_INTEGER) {
                skip(key, std::string("holds ") + TypeName(type) + " where a whole number belongs");
                continue;
            }
            const sqlite3_int64 i = sqlite3_column_int64(load, 2);
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
                skip(key, "holds " + std::to_string(i) + ", outside the range of a stored whole number");
                continue;
            }
            v.i = static_cast<int>(i);
        } else if (kind == kKindText) {
            const int type = sqlite3_column_type(load, 3);
            if (type != SQLITE_TEXT) {
                skip(key, std::string("holds ") + TypeName(type) + " where text belongs");
                continue;
            }
            const auto bytes = static_cast<size_t>(sqlite3_column_bytes(load, 3));
            if (bytes > kMaxTextBytes) {
                skip(key, "holds text longer than " + std::to_string(kMaxTextBytes) + " bytes");
                continue;
            }
            v.text = true;
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(load, 3));
            if (t) v.s.assign(t, bytes);
        } else {
            skip(key, "is of an unknown kind");
            continue;
        }
        values.insert_or_assign(std::move(key), std::move(v));
    }
    sqlite3_finalize(load);
    if (skipped > kMaxNamedSkips)
        Log::Warning("stored preferences " + path + ": ignored " + std::to_string(skipped) + " entries in all");
    return rc == SQLITE_DONE || rc == SQLITE_OK ? SQLITE_OK : rc;
}

// Opens the store at path into db and loads its values. On failure db is
// closed and reason says why; ReadOnly leaves db closed with the values read.
Outcome TryOpen(const std::string& path, Db& out, ValueMap& values, std::string& reason) {
    values.clear();
    Db d;
    auto fail = [&](Outcome o, std::string why) {
        reason = std::move(why);
        d.Close();
        values.clear();
        return o;
    };

    // What is in the store's place decides before SQLite does: a folder, a
    // device or a link (which could lead out of the data folder) is not a
    // store, and is not ours to move.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) return fail(Outcome::Unavailable, "it is a symbolic link, which is not followed");
        if (S_ISDIR(st.st_mode)) return fail(Outcome::Unavailable, "a folder is in its place");
        if (!S_ISREG(st.st_mode)) return fail(Outcome::Unavailable, "it is not a regular file");
    }
    // No-follow also covers a link made between the check and the open.
    int rc = sqlite3_open_v2(path.c_str(), &d.db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    // Opening reads nothing yet, so no failure here says the file is damaged.
    if (rc != SQLITE_OK) return fail(Outcome::Unavailable, ErrText(d.db, rc));
    sqlite3_extended_result_codes(d.db, 1);
    // A file the process may not write is opened for reading only. Read that
    // way it would still get journal files beside it, so it is read as an
    // unchanging file instead, which creates nothing; a journal already there
    // holds changes that reading so would miss.
    const bool readOnly = sqlite3_db_readonly(d.db, "main") == 1;
    if (readOnly) {
        d.Close();
        struct stat journal {};
        if (::lstat((path + "-wal").c_str(), &journal) == 0 || ::lstat((path + "-journal").c_str(), &journal) == 0)
            return fail(Outcome::Unavailable, "the file is read-only and its last changes are not finished");
        rc = sqlite3_open_v2(("file:" + UriPath(path) + "?immutable=1").c_str(), &d.db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
        if (rc != SQLITE_OK) return fail(Outcome::Unavailable, ErrText(d.db, rc));
        sqlite3_extended_result_codes(d.db, 1);
    }
    // Another running copy of the game may hold the write lock for a moment.
    sqlite3_busy_timeout(d.db, 100);

    std::vector<std::string> rows;
    // The first read checks the header (a file that is not a database fails
    // here) and then every page, before anything is written.
    rc = QueryColumn(d.db, "PRAGMA quick_check", rows);
    if (rc != SQLITE_OK) return fail(Classify(rc), ErrText(d.db, rc));
    if (rows.size() != 1 || rows[0] != "ok")
        return fail(Outcome::Damaged, "integrity check failed: " + (rows.empty() ? std::string("no result") : rows[0]));

    rc = QueryColumn(d.db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'", rows);
    if (rc != SQLITE_OK) return fail(Classify(rc), ErrText(d.db, rc));
    bool hasPrefs = false;
    for (const std::string& t : rows) hasPrefs = hasPrefs || t == "prefs";
    if (!hasPrefs && !rows.empty()) return fail(Outcome::Damaged, "it holds other tables and no prefs table");
    if (hasPrefs) {
        std::string why;
        if (Outcome o = CheckSchema(d.db, why); o != Outcome::Ok) return fail(o, why);
    }
    if (readOnly) {
        rc = hasPrefs ? LoadValues(d.db, path, values) : SQLITE_OK;
        if (rc != SQLITE_OK) return fail(Classify(rc), ErrText(d.db, rc));
        reason = "the file is read-only";
        d.Close();
        return Outcome::ReadOnly;
    }
    // Only now that the file is known to be ours may it be changed.
    rc = QueryColumn(d.db, "PRAGMA journal_mode=WAL", rows);
    if (rc != SQLITE_OK) return fail(Classify(rc), ErrText(d.db, rc));
    if (rows.empty() || rows[0] != "wal")
        Log::Warning("stored preferences " + path + " cannot use WAL journaling (journal mode " +
                     (rows.empty() ? std::string("unknown") : rows[0]) + ")");
    // With WAL, NORMAL syncs only at checkpoints: a killed process or a power
    // cut can drop the last commits but never damage the file.
    rc = QueryColumn(d.db, "PRAGMA synchronous=NORMAL", rows);
    if (rc != SQLITE_OK) return fail(Classify(rc), ErrText(d.db, rc));

    if (!hasPrefs) {
        rc = sqlite3_exec(d.db, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(Classify(rc), ErrText(d.db, rc));
    }
    rc = LoadValues(d.db, path, values);
    if (rc != SQLITE_OK) return fail(Classify(rc), ErrText(d.db, rc));

    struct {
        sqlite3_stmt** st;
        const char* sql;
    } const statements[] = {
        {&d.begin, "BEGIN IMMEDIATE"},
        {&d.commit, "COMMIT"},
        {&d.rollback, "ROLLBACK"},
        {&d.upsert, "INSERT OR REPLACE INTO prefs(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4)"},
        {&d.erase, "DELETE FROM prefs WHERE key = ?1"},
        {&d.eraseAll, "DELETE FROM prefs"},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(d.db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.st, nullptr);
        if (rc != SQLITE_OK) return fail(Classify(rc), ErrText(d.db, rc));
    }
    out = d;
    return Outcome::Ok;
}

// Renames a damaged store (and its WAL and shared-memory files, which must
// never be replayed onto a fresh store) to "<path>.corrupt-<unix time>".
// Returns the new name, or "" when the file could not be moved.
std::string MoveAside(const std::string& path) {
    std::error_code ec;
    std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    if (fs::exists(path, ec)) {
        fs::rename(path, target, ec);
        if (ec) return {};
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string from = path + suffix;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, target + suffix, ec);
        if (ec) fs::remove(from, ec);
    }
    return target;
}

bool BindText(sqlite3_stmt* st, int index, std::string_view text) {
    return sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) == SQLITE_OK;
}

bool Flush(State& s, bool quiet) {
    Db& d = s.store;
    if (!d.db || (!s.eraseAllPending && s.dirty.empty())) return true;
    int rc = Run(d.begin);
    if (rc == SQLITE_OK && s.eraseAllPending) rc = Run(d.eraseAll);
    for (auto it = s.dirty.begin(); rc == SQLITE_OK && it != s.dirty.end(); ++it) {
        const std::string& key = *it;
        auto v = s.values.find(key);
        sqlite3_stmt* st = v == s.values.end() ? d.erase : d.upsert;
        if (!BindText(st, 1, key)) {
            rc = sqlite3_errcode(d.db);
            break;
        }
        if (v != s.values.end()) {
            const Value& val = v->second;
            sqlite3_bind_int(st, 2, val.text ? kKindText : kKindInt);
            sqlite3_bind_int64(st, 3, val.text ? 0 : val.i);
            BindText(st, 4, val.text ? std::string_view(val.s) : std::string_view());
        }
        rc = Run(st);
        sqlite3_clear_bindings(st);
    }
    if (rc == SQLITE_OK) rc = Run(d.commit);
    if (rc != SQLITE_OK) {
        const std::string why = ErrText(d.db, rc);
        if (!sqlite3_get_autocommit(d.db)) Run(d.rollback);
        if (!quiet && !s.commitFailing)
            Log::Error("cannot save stored preferences to " + s.path + ": " + why + "; will keep trying");
        s.commitFailing = true;
        ++s.failedCommits;
        return false;
    }
    if (!quiet && s.commitFailing) Log::Info("stored preferences saved to " + s.path + " again");
    s.commitFailing = false;
    s.failedCommits = 0;
    s.dirty.clear();
    s.eraseAllPending = false;
    return true;
}

void CloseStore(State& s) {
    Flush(s, false);
    s.store.Close();
    s.values.clear();
    s.dirty.clear();
    s.eraseAllPending = false;
    s.path.clear();
    s.sinceCommit = 0.0;
    s.commitFailing = false;
    s.failedCommits = 0;
    s.unsaved = false;
}

// Checks a write before it is taken; false when it is refused.
bool AcceptWrite(State& s, std::string_view key, std::string_view text) {
    if (!s.configured) {
        Log::WarningOnce("stored preferences written before Prefs::Open; the values are kept in memory only");
        s.configured = true;
    }
    if (key.size() > kMaxTextBytes || text.size() > kMaxTextBytes) {
        Log::Error("refused a stored preference of " + std::to_string(key.size() + text.size()) +
                   " bytes: keys and values are limited to " + std::to_string(kMaxTextBytes) + " bytes");
        return false;
    }
    return true;
}

void MarkDirty(State& s, std::string_view key) {
    if (!s.store.db) return;
    if (s.dirty.find(key) == s.dirty.end()) s.dirty.emplace(key);
}

}  // namespace

bool Prefs::Open(const std::string& dbPath) {
    State& s = S();
    CloseStore(s);
    s.configured = true;
    std::string reason;
    Outcome o = TryOpen(dbPath, s.store, s.values, reason);
    if (o == Outcome::Damaged) {
        const std::string aside = MoveAside(dbPath);
        if (aside.empty()) {
            Log::Error("stored preferences " + dbPath + " are unreadable (" + reason +
                       ") and cannot be moved aside; values are kept in memory only this run");
            s.unsaved = true;
            return false;
        }
        Log::Warning("stored preferences " + dbPath + " are unreadable (" + reason + "); moved them to " + aside +
                     " and started a fresh store");
        o = TryOpen(dbPath, s.store, s.values, reason);
    }
    if (o == Outcome::ReadOnly) {
        Log::Error("stored preferences " + dbPath + " cannot be changed (" + reason +
                   "); they are read, and this run's changes are kept in memory only");
        s.unsaved = true;
        return false;
    }
    if (o != Outcome::Ok) {
        Log::Error("cannot open stored preferences " + dbPath + " (" + reason +
                   "); the file is left as it is and values are kept in memory only this run");
        s.unsaved = true;
        return false;
    }
    s.path = dbPath;
    return true;
}

void Prefs::Close() {
    State& s = S();
    CloseStore(s);
    s.configured = false;
}

void Prefs::UseMemoryOnly() {
    State& s = S();
    CloseStore(s);
    s.configured = true;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const ValueMap& values = S().values;
    auto it = values.find(key);
    if (it == values.end() || it->second.text) return defaultValue;
    return it->second.i;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const ValueMap& values = S().values;
    auto it = values.find(key);
    if (it == values.end() || !it->second.text) return std::string(defaultValue);
    return it->second.s;
}

void Prefs::SetInt(std::string_view key, int value) {
    State& s = S();
    if (!AcceptWrite(s, key, {})) return;
    auto it = s.values.find(key);
    bool changed = true;
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), Value{false, value, {}});
    } else if (!it->second.text && it->second.i == value) {
        changed = false;
    } else {
        it->second = Value{false, value, {}};
    }
    if (changed) MarkDirty(s, key);
    if (Trace::active()) Trace::Emit("pref", JsonObject().Str("key", key).Int("value", value));
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    State& s = S();
    if (!AcceptWrite(s, key, value)) return;
    auto it = s.values.find(key);
    bool changed = true;
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), Value{true, 0, std::string(value)});
    } else if (it->second.text && it->second.s == value) {
        changed = false;
    } else {
        it->second.text = true;
        it->second.i = 0;
        it->second.s.assign(value);
    }
    if (changed) MarkDirty(s, key);
    if (Trace::active()) Trace::Emit("pref", JsonObject().Str("key", key).Str("value", value));
}

bool Prefs::HasKey(std::string_view key) {
    const ValueMap& values = S().values;
    return values.find(key) != values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    State& s = S();
    if (!AcceptWrite(s, key, {})) return;
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        s.values.erase(it);
        MarkDirty(s, key);
    }
    if (Trace::active()) Trace::Emit("pref", JsonObject().Str("key", key).Bool("deleted", true));
}

void Prefs::DeleteAll() {
    State& s = S();
    if (!AcceptWrite(s, {}, {})) return;
    s.values.clear();
    s.dirty.clear();
    if (s.store.db) s.eraseAllPending = true;
    if (Trace::active()) Trace::Emit("pref", JsonObject().Bool("deleted", true).Bool("all", true));
}

bool Prefs::Save() {
    State& s = S();
    s.sinceCommit = 0.0;
    return Flush(s, false);
}

void Prefs::Tick(double realSeconds) {
    State& s = S();
    if (std::isfinite(realSeconds) && realSeconds > 0.0) s.sinceCommit += realSeconds;
    if (s.sinceCommit < kCommitIntervalSeconds) return;
    if (!s.eraseAllPending && s.dirty.empty()) return;
    s.sinceCommit = 0.0;
    Flush(s, false);
}

bool Prefs::persistent() { return S().store.db != nullptr; }

bool Prefs::savingFails() {
    const State& s = S();
    return s.unsaved || s.failedCommits >= kFailedCommitsBeforeTrouble;
}

const std::string& Prefs::path() { return S().path; }

bool Prefs::hasPendingChanges() {
    const State& s = S();
    return s.eraseAllPending || !s.dirty.empty();
}

}  // namespace engine
