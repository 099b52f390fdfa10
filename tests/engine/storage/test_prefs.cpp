/*
 * Exercises the Prefs key-value store: values are served from memory, queued as pending changes
 * and committed to an SQLite file by Save, by Tick once enough time has passed, or by Close. The
 * store is static and shared by the whole process, so a test must close it before opening the file
 * afresh or editing it through SQLite. Reading after a reopen is what proves that a value reached
 * the disk. Damaged files must be moved aside and replaced, while files that are merely out of
 * reach must stay untouched and the run goes on in memory. Child processes stand in for crashes
 * and for a user without root.
 */
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/services/Services.h"
#include "tests/engine/storage/storage_test_util.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::Prefs;
using salon::testing::LogCapture;
using storage_test::TempFolder;

namespace {

class PrefsTest : public testing::Test {
protected:
    // Prefs and Trace keep static state that would leak into the next test. This runs before tmp
    // is destroyed, so the store is closed while its folder still exists.
    void TearDown() override {
        Prefs::Close();
        engine::Trace::SetCapture(false);
        engine::Trace::ClearCaptured();
    }
    std::string Db() const { return tmp.File("prefs.db"); }
    // Closing commits what is pending and drops the values in memory, so later reads come from the
    // file. A failed ASSERT here ends only this helper, not the calling test.
    void Reopen() {
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(Db()));
    }
    // Searching backwards from position 0 can match only at the start of the name, so this is a
    // prefix test. Companion files of a moved store, such as a -wal file, are counted as well.
    std::vector<std::string> CorruptFiles() const {
        std::vector<std::string> found;
        for (const std::string& n : tmp.List())
            if (n.rfind("prefs.db.corrupt-", 0) == 0) found.push_back(n);
        return found;
    }
    TempFolder tmp;
};

TEST_F(PrefsTest, ValuesRoundTripAcrossReopen) {
    ASSERT_TRUE(Prefs::Open(Db()));
    EXPECT_TRUE(Prefs::persistent());
    EXPECT_FALSE(Prefs::HasKey("Coin"));
    // A missing key yields the caller's default.
    EXPECT_EQ(Prefs::GetInt("Coin", 7), 7);
    EXPECT_EQ(Prefs::GetString("ShopName", "none"), "none");

    Prefs::SetInt("Coin", 1500);
    Prefs::SetInt("CompletedLevels", 3);
    Prefs::SetString("ShopName", "Kim's Cuts");
    Prefs::SetString("Shown", "Set");
    Prefs::SetInt("Volume", 1);
    // Served from memory at once, before any commit.
    EXPECT_EQ(Prefs::GetInt("Coin"), 1500);
    EXPECT_TRUE(Prefs::hasPendingChanges());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Coin"), 1500);
    EXPECT_EQ(Prefs::GetInt("CompletedLevels"), 3);
    EXPECT_EQ(Prefs::GetString("ShopName"), "Kim's Cuts");
    EXPECT_TRUE(Prefs::HasKey("Shown"));

    Prefs::DeleteKey("Shown");
    // A stored zero must not be taken for a missing key: after the reopen the default of 5 must
    // not show.
    Prefs::SetInt("Volume", 0);
    EXPECT_FALSE(Prefs::HasKey("Shown"));
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("Shown"));
    EXPECT_EQ(Prefs::GetInt("Volume", 5), 0);
    EXPECT_EQ(Prefs::GetInt("Coin"), 1500);

    // Keys written after a DeleteAll in the same commit survive it.
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("Coin"));
    // The deletion and this write go out in one commit, so their order matters: clearing the table
    // last would lose the 9.
    Prefs::SetInt("Coin", 9);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Coin"), 9);
    EXPECT_FALSE(Prefs::HasKey("CompletedLevels"));
    EXPECT_FALSE(Prefs::HasKey("ShopName"));
}

TEST_F(PrefsTest, TickCommitsAtMostOncePerSecondOfRealTime) {
    ASSERT_TRUE(Prefs::Open(Db()));
    Prefs::SetInt("Coin", 1);
    // Half a second is too short; the 0.6 below brings the total to 1.1 and the change goes out.
    Prefs::Tick(0.5);
    EXPECT_TRUE(Prefs::hasPendingChanges());
    Prefs::Tick(0.6);
    EXPECT_FALSE(Prefs::hasPendingChanges());
    // Right after a commit the next change waits out the interval.
    Prefs::SetInt("Coin", 2);
    // 50 frames make 0.83 s, still inside the interval; the 15 that follow bring it to 1.08 s.
    for (int i = 0; i < 50; ++i) Prefs::Tick(1.0 / 60.0);
    EXPECT_TRUE(Prefs::hasPendingChanges());
    for (int i = 0; i < 15; ++i) Prefs::Tick(1.0 / 60.0);
    EXPECT_FALSE(Prefs::hasPendingChanges());
    // After a quiet spell a change goes out on the next frame.
    Prefs::Tick(5.0);
    Prefs::SetInt("Coin", 3);
    Prefs::Tick(1.0 / 60.0);
    EXPECT_FALSE(Prefs::hasPendingChanges());
    // Writing the value a key already holds queues nothing.
    Prefs::SetInt("Coin", 3);
    EXPECT_FALSE(Prefs::hasPendingChanges());
}

// A child process writes and dies without Close(); what it committed must be
// there and the store must be whole.
TEST_F(PrefsTest, CommittedValuesSurviveAKilledProcess) {
    // How the child commits its second batch of writes; the first batch is saved in every case.
    enum class Commit { Save, TickPastInterval, None };
    enum class Death { Exit, Kill };
    struct Case {
        const char* name;
        Commit commit;
        Death death;
        // Tells whether the second batch should be found, or the state of the first Save.
        bool lastWritesKept;
    } cases[] = {
        {"save then SIGKILL", Commit::Save, Death::Kill, true},
        {"tick past a second then _exit", Commit::TickPastInterval, Death::Exit, true},
        {"tick past a second then SIGKILL", Commit::TickPastInterval, Death::Kill, true},
        {"no commit then SIGKILL", Commit::None, Death::Kill, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Db());
        // The parent has no store open at this point. An SQLite connection must not be carried
        // across a fork.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::Log::SetEcho(false);
            // _exit skips the exit handlers and stream buffers copied from the parent. The codes 3
            // and 4 tell a failed open from a failed save, and either one fails the status check
            // below.
            if (!Prefs::Open(Db())) ::_exit(3);
            Prefs::SetInt("Coin", 100);
            if (!Prefs::Save()) ::_exit(4);
            // The second batch adds two keys and deletes one, so keeping only part of it would
            // show in the checks.
            Prefs::SetInt("CompletedLevels", 4);
            Prefs::SetString("ShopName", "Ana");
            Prefs::DeleteKey("Coin");
            if (c.commit == Commit::Save) Prefs::Save();
            if (c.commit == Commit::TickPastInterval) {
                // Neither tick reaches a second alone; together they make 1.4 s, so the second one
                // commits.
                Prefs::Tick(0.7);
                Prefs::Tick(0.7);
            }
            // SIGKILL cannot be caught, so no cleanup of any kind runs in the child.
            if (c.death == Death::Kill) ::raise(SIGKILL);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (c.death == Death::Kill) {
            ASSERT_TRUE(WIFSIGNALED(status));
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_EQ(WEXITSTATUS(status), 0);
        }
        LogCapture log;
        ASSERT_TRUE(Prefs::Open(Db()));
        // Picking up after a dead process is ordinary work: it logs nothing and moves no file
        // aside.
        EXPECT_EQ(log.count(), 0u) << log.Dump();
        EXPECT_TRUE(CorruptFiles().empty());
        if (c.lastWritesKept) {
            EXPECT_FALSE(Prefs::HasKey("Coin"));
            EXPECT_EQ(Prefs::GetInt("CompletedLevels"), 4);
            EXPECT_EQ(Prefs::GetString("ShopName"), "Ana");
        } else {
            // Without a commit the whole second batch is gone, its deletion included, so Coin is
            // back at 100.
            EXPECT_EQ(Prefs::GetInt("Coin"), 100);
            EXPECT_FALSE(Prefs::HasKey("CompletedLevels"));
            EXPECT_FALSE(Prefs::HasKey("ShopName"));
        }
        Prefs::Close();
    }
}

// Writes a store with enough rows to span several pages, closed cleanly.
void WriteRealStore(const std::string& path) {
    ASSERT_TRUE(Prefs::Open(path));
    // 400 values of 40 characters are 16000 bytes before keys and overhead, well over the 8192
    // checked below. That makes the cut to 4096 bytes lose real data.
    for (int i = 0; i < 400; ++i) Prefs::SetString("key" + std::to_string(i), std::string(40, 'v'));
    Prefs::Close();
    ASSERT_GT(fs::file_size(path), 8192u);
}

void Truncate(const std::string& path, size_t size) { fs::resize_file(path, size); }

// Runs SQL on the file behind the back of Prefs, creating the file if there is none. It also
// serves to spoil rows in a real store, which Prefs must have closed first.
void WriteForeignDb(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST_F(PrefsTest, DamagedStoreIsMovedAsideAndAFreshOneStarts) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture and get the path as their
        // argument.
        void (*make)(const std::string& path);
    } cases[] = {
        {"text file",
         [](const std::string& p) { storage_test::WriteText(p, "these are not the prefs you are looking for\n"); }},
        {"random bytes",
         [](const std::string& p) {
             std::string junk(5000, '\0');
             // A fixed formula gives the same junk on each run: the first two bytes are 13 and
             // 252.
             for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 7919 + 13) & 0xff);
             storage_test::WriteText(p, junk);
         }},
        {"truncated inside the header",
         [](const std::string& p) {
             WriteRealStore(p);
             // An SQLite header is 100 bytes, so 50 leaves half of one.
             Truncate(p, 50);
         }},
        {"truncated to its first page",
         [](const std::string& p) {
             WriteRealStore(p);
             Truncate(p, 4096);
         }},
        {"truncated mid-way",
         [](const std::string& p) {
             WriteRealStore(p);
             // The extra 100 bytes keep the cut off a page boundary, so the last page is
             // incomplete.
             Truncate(p, fs::file_size(p) / 2 + 100);
         }},
        {"another program's database",
         [](const std::string& p) { WriteForeignDb(p, "CREATE TABLE notes(id INTEGER, body TEXT)"); }},
        {"prefs table with other columns",
         [](const std::string& p) { WriteForeignDb(p, "CREATE TABLE prefs(key TEXT, value TEXT)"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that the count of moved files below concerns this case only.
        TempFolder dir;
        const std::string db = dir.File("prefs.db");
        c.make(db);
        // Read before Open, which moves the file away and starts another under the same name.
        const std::string original = storage_test::ReadText(db);

        LogCapture log;
        EXPECT_TRUE(Prefs::Open(db));
        EXPECT_TRUE(Prefs::persistent());
        // WriteRealStore writes key1, so finding it would mean that damaged content was taken
        // over.
        EXPECT_FALSE(Prefs::HasKey("key1"));

        std::vector<std::string> aside;
        // Leaves out a -wal companion that was moved along, so that one damaged store counts once.
        for (const std::string& n : dir.List())
            if (n.rfind("prefs.db.corrupt-", 0) == 0 && n.find("-wal") == std::string::npos) aside.push_back(n);
        ASSERT_EQ(aside.size(), 1u);
        // Comparing inside EXPECT_TRUE keeps thousands of raw bytes out of a failure message.
        EXPECT_TRUE(storage_test::ReadText(dir.File(aside[0])) == original) << "the moved file keeps the damaged bytes";
        EXPECT_TRUE(log.Has(LogLevel::Warning, {db, dir.File(aside[0]), "fresh"})) << log.Dump();

        // Shows that the fresh store really saves and is accepted as sound at the next open.
        Prefs::SetInt("Coin", 42);
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(db));
        EXPECT_EQ(Prefs::GetInt("Coin"), 42);
        Prefs::Close();
    }
}

TEST_F(PrefsTest, UnusableLocationFallsBackToMemory) {
    LogCapture log;
    const std::string db = tmp.File("missing/folder/prefs.db");
    EXPECT_FALSE(Prefs::Open(db));
    EXPECT_FALSE(Prefs::persistent());
    EXPECT_TRUE(log.Has(LogLevel::Error, {db, "memory only"})) << log.Dump();
    Prefs::SetInt("Coin", 5);
    EXPECT_EQ(Prefs::GetInt("Coin"), 5);
    // In memory-only mode Save still returns true, so its result does not prove that anything is
    // on disk; persistent() tells that.
    EXPECT_TRUE(Prefs::Save());
    Prefs::Tick(2.0);
    // Open must not create the missing parent folders.
    EXPECT_FALSE(fs::exists(tmp.File("missing")));
}

// Runs check where file permissions hold: when the tests run as root, in a
// child process that has given root up. Returns what check returned.
bool WithoutRoot(const std::function<bool()>& check) {
    // Root passes permission checks whatever the mode bits say, so the chmod obstacles would not
    // hold for it.
    if (::geteuid() != 0) return check();
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because a process that has given up its root user id may no longer
        // change it. A failure here exits with 2, which the parent reports as false.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Only the exit status crosses back. A gtest failure recorded in the child would be lost, so
    // check has to put its verdict into its return value.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A store that cannot be used for a reason other than damage is never moved
// or changed: the run keeps its values in memory, says so, and the file is
// there as it was when the reason passes.
TEST_F(PrefsTest, AStoreThatCannotBeUsedNowIsLeftAsItIs) {
    struct Case {
        const char* name;
        // Puts the obstacle in place of (or on) the store at db.
        void (*block)(const std::string& db, const std::string& dir);
        // Even when true, Open still returns false, because the values can be read but not saved.
        bool valuesRead;  // the stored values are still served this run
    } cases[] = {
        {"a folder in its place",
         [](const std::string& db, const std::string&) {
             // The real store waits next to the folder under another name. The inner folder makes
             // the obstacle non-empty, so a plain remove could not clear it away.
             fs::rename(db, db + ".real");
             fs::create_directories(db + "/inner");
         },
         false},
        {"a link out of the folder",
         [](const std::string& db, const std::string& dir) {
             // The link's target lies in the case's temporary folder but outside data, where the
             // store belongs.
             fs::create_directories(dir + "/elsewhere");
             fs::rename(db, dir + "/elsewhere/prefs.db");
             fs::create_symlink(dir + "/elsewhere/prefs.db", db);
         },
         false},
        {"no permission to read", [](const std::string& db, const std::string&) { ::chmod(db.c_str(), 0); }, false},
        {"read-only", [](const std::string& db, const std::string&) { ::chmod(db.c_str(), 0444); }, true},
        // A journaled store needs its folder writable even to be read.
        {"read-only folder", [](const std::string&, const std::string& dir) { ::chmod((dir + "/data").c_str(), 0555); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        // Reachable by an unprivileged child.
        ::chmod(dir.path().c_str(), 0755);
        fs::create_directories(dir.File("data"));
        const std::string db = dir.File("data/prefs.db");
        ASSERT_TRUE(Prefs::Open(db));
        Prefs::SetInt("Coin", 700);
        Prefs::SetString("ShopName", "Ana");
        Prefs::Close();
        ::chown(dir.File("data").c_str(), 65534, 65534);
        ::chown(db.c_str(), 65534, 65534);
        // Comes after the chown calls, so the unprivileged child owns folder and file and this
        // obstacle is all that stands in its way.
        c.block(db, dir.path());
        // Sorted, because directory iteration has no fixed order. The list holds names only; the
        // contents are checked at the end by opening the store.
        const std::vector<std::string> before = [&] {
            std::vector<std::string> names;
            for (const auto& e : fs::recursive_directory_iterator(dir.path())) names.push_back(e.path().string());
            std::sort(names.begin(), names.end());
            return names;
        }();

        const bool valuesRead = c.valuesRead;
        EXPECT_TRUE(WithoutRoot([&] {
            LogCapture log;
            bool ok = !Prefs::Open(db) && !Prefs::persistent() && Prefs::savingFails();
            ok = ok && log.Has(LogLevel::Error, {db, "memory only"});
            ok = ok && (valuesRead ? Prefs::GetInt("Coin") == 700 && Prefs::GetString("ShopName") == "Ana"
                                   : !Prefs::HasKey("Coin"));
            // Must stay in memory: if this write reached the file, Coin would read 1 instead of
            // 700 below.
            Prefs::SetInt("Coin", 1);
            Prefs::Close();
            // The log lives in the child, so it is printed here for the parent's test output.
            if (!ok) std::fprintf(stderr, "%s\n", log.Dump().c_str());
            return ok;
        }));
        std::vector<std::string> after;
        for (const auto& e : fs::recursive_directory_iterator(dir.path())) after.push_back(e.path().string());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before) << "nothing moved aside, nothing created";

        // Once the obstacle is gone the progress is all there.
        ::chmod(dir.File("data").c_str(), 0755);
        // Finds where the case left the store: renamed beside the folder, behind the link, or
        // still in place.
        std::string real = db;
        if (fs::is_directory(db)) real = db + ".real";
        if (fs::is_symlink(db)) real = dir.File("elsewhere/prefs.db");
        ::chmod(real.c_str(), 0644);
        ASSERT_TRUE(Prefs::Open(real));
        EXPECT_EQ(Prefs::GetInt("Coin"), 700);
        EXPECT_EQ(Prefs::GetString("ShopName"), "Ana");
        Prefs::Close();
    }
}

// SQLite keeps whatever type a row was given, whatever its column says. A
// value of the wrong type is logged and that key alone reads as absent.
TEST_F(PrefsTest, ValuesOfTheWrongTypeFallBackOneKeyAtATime) {
    // The integer cases pick values that a careless conversion would accept: 2.5 would be cut to
    // 2, and 4294967296 is 2^32, whose low 32 bits are 0.
    struct Case {
        const char* sql;
        const char* key;
        const char* logged;
    } cases[] = {
        {"UPDATE prefs SET ival = 'lots' WHERE key = 'Coin'", "Coin", "text where a whole number belongs"},
        {"UPDATE prefs SET ival = x'01020304' WHERE key = 'Coin'", "Coin", "binary data where a whole number"},
        {"UPDATE prefs SET ival = 2.5 WHERE key = 'Coin'", "Coin", "a fraction where a whole number"},
        {"UPDATE prefs SET ival = 4294967296 WHERE key = 'Coin'", "Coin", "outside the range"},
        {"UPDATE prefs SET sval = x'414e41' WHERE key = 'ShopName'", "ShopName", "binary data where text belongs"},
        {"UPDATE prefs SET kind = 7 WHERE key = 'Coin'", "Coin", "unknown kind"},
        {"UPDATE prefs SET kind = 'int' WHERE key = 'Coin'", "Coin", "unknown kind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // The previous round ended with the store open, and its file must not be removed under it.
        Prefs::Close();
        fs::remove(Db());
        ASSERT_TRUE(Prefs::Open(Db()));
        Prefs::SetInt("Coin", 300);
        Prefs::SetInt("CompletedLevels", 4);
        Prefs::SetString("ShopName", "Ana");
        Prefs::Close();
        WriteForeignDb(Db(), c.sql);

        LogCapture log;
        ASSERT_TRUE(Prefs::Open(Db()));
        EXPECT_FALSE(Prefs::HasKey(c.key));
        EXPECT_TRUE(log.Has(LogLevel::Warning, {std::string("'") + c.key + "'", c.logged})) << log.Dump();
        // Adds up three yes-or-no results. The spoiled key counts 0, so exactly 2 means that the
        // other keys kept their values.
        const int others = (Prefs::GetInt("Coin", -1) == 300) + (Prefs::GetInt("CompletedLevels") == 4) +
                           (Prefs::GetString("ShopName") == "Ana");
        EXPECT_EQ(others, 2) << "the other keys load";
        EXPECT_TRUE(CorruptFiles().empty());
        // The game's next write of the key replaces the bad row.
        Prefs::SetInt(c.key, 5);
        Reopen();
        EXPECT_EQ(Prefs::GetInt(c.key), 5);
    }
}

// Another copy of the game holding the store locked makes every commit fail;
// after a few in a row the store says progress is not being saved, until a
// commit gets through.
TEST_F(PrefsTest, CommitsThatKeepFailingAreReported) {
    ASSERT_TRUE(Prefs::Open(Db()));
    Prefs::SetInt("Coin", 1);
    // The first commit succeeds, so the failures below come from the lock alone.
    ASSERT_TRUE(Prefs::Save());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &other), SQLITE_OK);
    // The second connection holds the write lock until its COMMIT, so Prefs cannot write in
    // between.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    LogCapture log;
    Prefs::SetInt("Coin", 2);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_FALSE(Prefs::savingFails()) << "one lock may pass";
    // Each tick is longer than the interval and so tries the commit again. With the Save above
    // that makes three failures in a row, enough to raise the flag.
    Prefs::Tick(1.1);
    Prefs::Tick(1.1);
    EXPECT_TRUE(Prefs::savingFails());
    EXPECT_EQ(log.count(), 1u) << "logged once: " << log.Dump();

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // One commit that gets through clears the flag. The 2 stayed pending through the failures and
    // is written now.
    Prefs::Tick(1.1);
    EXPECT_FALSE(Prefs::savingFails());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Coin"), 2);
}

TEST_F(PrefsTest, MemoryOnlyStoreTouchesNoFile) {
    ASSERT_TRUE(Prefs::Open(Db()));
    Prefs::SetInt("Coin", 1);
    // Commits and closes the open store, then starts empty, so Coin is gone from memory but safe
    // on disk.
    Prefs::UseMemoryOnly();
    EXPECT_FALSE(Prefs::persistent());
    EXPECT_FALSE(Prefs::HasKey("Coin"));
    Prefs::SetInt("Coin", 2);
    // Neither this nor the Close may carry the 2 into the file that was open before.
    Prefs::Save();
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(Db()));
    EXPECT_EQ(Prefs::GetInt("Coin"), 1) << "the open store was committed when memory-only began";
}

// Integers and strings share one set of keys. Setting the other kind replaces the old value, and
// asking for the wrong kind gives the default.
TEST_F(PrefsTest, SettingTheOtherKindReplacesTheKey) {
    ASSERT_TRUE(Prefs::Open(Db()));
    Prefs::SetInt("a", 5);
    Prefs::SetString("a", "five");
    Prefs::SetString("b", "six");
    Prefs::SetInt("b", 6);
    // The first pass reads memory, and the Reopen at its end makes the second pass read the file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "after reopen" : "in memory");
        EXPECT_EQ(Prefs::GetInt("a", -1), -1);
        EXPECT_EQ(Prefs::GetString("a"), "five");
        EXPECT_EQ(Prefs::GetInt("b", -1), 6);
        EXPECT_EQ(Prefs::GetString("b", "dflt"), "dflt");
        EXPECT_TRUE(Prefs::HasKey("a"));
        EXPECT_TRUE(Prefs::HasKey("b"));
        Reopen();
    }
}

TEST_F(PrefsTest, OddKeysAndValuesRoundTrip) {
    // The texts hold quotes and SQL fragments, which do harm if pasted into a statement. The NUL
    // text states its length of 10, because building it from the literal alone would stop after
    // three characters.
    const std::string texts[] = {
        "",
        "'",
        "\"",
        "''; --",
        "'; DROP TABLE prefs; --",
        "x'); DELETE FROM prefs; --",
        "Salón 美容院 ✂️",
        std::string("nul\0inside", 10),
        "line\nbreak\ttab",
        std::string(5000, 'k'),
    };
    const int ints[] = {0, -1, INT_MIN, INT_MAX};
    ASSERT_TRUE(Prefs::Open(Db()));
    for (const std::string& t : texts) {
        // Each text serves as value and as part of a key; the prefixes keep the string and integer
        // entries apart.
        Prefs::SetString("s:" + t, t);
        Prefs::SetInt("i:" + t, static_cast<int>(t.size()) - 3);
    }
    Prefs::SetString("", "empty key");
    for (int v : ints) Prefs::SetInt("int " + std::to_string(v), v);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "after reopen" : "in memory");
        for (const std::string& t : texts) {
            // The default differs from every text, so a lost entry cannot pass for the stored
            // empty string.
            EXPECT_EQ(Prefs::GetString("s:" + t, "?"), t);
            EXPECT_EQ(Prefs::GetInt("i:" + t, -99999), static_cast<int>(t.size()) - 3);
        }
        EXPECT_EQ(Prefs::GetString(""), "empty key");
        EXPECT_FALSE(Prefs::HasKey(std::string("nul", 3))) << "a key is not cut at a NUL";
        for (int v : ints) EXPECT_EQ(Prefs::GetInt("int " + std::to_string(v), 12345), v);
        Reopen();
    }
}

TEST_F(PrefsTest, EveryWriteIsTraced) {
    Prefs::UseMemoryOnly();
    engine::Trace::SetCapture(true);
    // Cleared after the switch to memory, so that only the four writes below are counted.
    engine::Trace::ClearCaptured();
    Prefs::SetInt("Coin", 250);
    Prefs::SetString("ShopName", "Al \"The Blade\"");
    Prefs::DeleteKey("Coin");
    Prefs::DeleteAll();
    const auto& lines = engine::Trace::captured();
    const char* expected[] = {
        R"("kind":"pref","key":"Coin","value":250})",
        R"("kind":"pref","key":"ShopName","value":"Al \"The Blade\""})",
        R"("kind":"pref","key":"Coin","deleted":true})",
        R"("kind":"pref","deleted":true,"all":true})",
    };
    // Checked before the loop, which uses the same index for both lists.
    ASSERT_EQ(lines.size(), std::size(expected));
    // Looks for a piece of the line, since other fields may come first. The closing brace in the
    // pattern makes sure that nothing follows the value, and the order of the lines must match
    // that of the writes.
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];
}

}  // namespace

namespace {

// Plugged into the engine, the store commits on unscaled frame time, even
// while the game is stopped, and closes with the engine.
TEST_F(PrefsTest, EngineServiceCommitsOnUnscaledTimeAndClosesAtShutdown) {
    ASSERT_TRUE(Prefs::Open(Db()));
    {
        engine::Engine e;
        engine::InstallServices(e, engine::TestServiceSettings());
        // Scaled time now stands still, so a commit can only come from unscaled time.
        e.SetTimeScale(0.0f);
        Prefs::SetInt("Coin", 10);
        // 30 frames are 0.5 s, too short for a commit; the 40 below bring the total to 1.17 s.
        for (int i = 0; i < 30; ++i) e.Step(1.0f / 60.0f);
        EXPECT_TRUE(Prefs::hasPendingChanges());
        for (int i = 0; i < 40; ++i) e.Step(1.0f / 60.0f);
        EXPECT_FALSE(Prefs::hasPendingChanges());
        // Left pending on purpose, so that Shutdown has to commit it before closing the store.
        Prefs::SetInt("Coin", 11);
        e.Shutdown();
    }
    // No longer persistent, which shows that the engine closed the store without a call to Close
    // here.
    EXPECT_FALSE(Prefs::persistent());
    ASSERT_TRUE(Prefs::Open(Db()));
    EXPECT_EQ(Prefs::GetInt("Coin"), 11);
}

}  // namespace
