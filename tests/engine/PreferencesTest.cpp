/*
 * Checks a typed key-value store on SQLite, in memory and in files. Changes are visible to their
 * own store at once, but last only after Save or Commit; ending the store drops the rest. Tests
 * that reopen a file end the first store before opening the next, because an open store holds its
 * folder. Crashes and locking between processes run in child processes that report through their
 * exit code. Files the store cannot use are moved aside or left in place, and the log says which.
 */
#include "engine/Preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/DataDir.h"
#include "engine/Log.h"
#include "support/ScratchDir.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;

TEST(Preferences, TypesDefaultsAndMismatchedReads) {
  auto prefs = Preferences::OpenInMemory();
  EXPECT_FALSE(prefs->HasKey("coins"));
  EXPECT_EQ(prefs->GetInt("coins", 7), 7);
  // With no default argument, a missing string reads as empty.
  EXPECT_EQ(prefs->GetString("name"), "");
  EXPECT_EQ(prefs->GetFloat("volume", 0.5f), 0.5f);

  prefs->SetInt("coins", -42);
  prefs->SetString("name", std::string("a\0b \xE4\xBD\xA0\xE5\xA5\xBD", 9));  // NUL and UTF-8 survive
  prefs->SetFloat("volume", 0.1f);
  prefs->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(prefs->GetInt("coins"), -42);
  EXPECT_EQ(prefs->GetString("name"), std::string("a\0b \xE4\xBD\xA0\xE5\xA5\xBD", 9));
  EXPECT_EQ(prefs->GetFloat("volume"), 0.1f);  // exact: a float survives the REAL column
  // SQLite turns a bound NaN into NULL, so the store has to tell a NaN from a missing value. If it
  // did not, the default 1 would come back here.
  EXPECT_TRUE(std::isnan(prefs->GetFloat("nan", 1.f)));

  // Another type than the stored one reads as the default.
  EXPECT_EQ(prefs->GetString("coins", "none"), "none");
  // Numbers are not converted either: coins holds -42 and still reads as 3 here, and the float
  // volume reads as 9 through GetInt.
  EXPECT_EQ(prefs->GetFloat("coins", 3.f), 3.f);
  EXPECT_EQ(prefs->GetInt("volume", 9), 9);
  EXPECT_EQ(prefs->GetInt("name", 9), 9);

  // Setting another type replaces the value and its type.
  prefs->SetString("coins", "many");
  // The old -42 must not survive beside the text, so the integer read falls back to its default.
  EXPECT_EQ(prefs->GetInt("coins", 1), 1);
  EXPECT_EQ(prefs->GetString("coins"), "many");
}

TEST(Preferences, KeysAndValuesAreDataNotSql) {
  auto prefs = Preferences::OpenInMemory();
  // Pasted into a statement, this text would close the literal and drop the table. It serves as
  // key and as value, so both have to be bound as parameters.
  const std::string evil = "x'); DROP TABLE preferences; --";
  prefs->SetString(evil, evil);
  prefs->SetInt("other", 1);
  EXPECT_EQ(prefs->GetString(evil), evil);
  EXPECT_EQ(prefs->GetInt("other"), 1);
  // x is the part before the quote, the key that would exist if the quote had ended the literal.
  EXPECT_FALSE(prefs->HasKey("x"));
}

TEST(Preferences, DeleteKeyAndDeleteAll) {
  auto prefs = Preferences::OpenInMemory();
  prefs->SetInt("a", 1);
  prefs->SetInt("b", 2);
  prefs->DeleteKey("a");
  // Deleting a key that does not exist is no error and leaves the other keys alone.
  prefs->DeleteKey("never-set");
  EXPECT_FALSE(prefs->HasKey("a"));
  EXPECT_TRUE(prefs->HasKey("b"));
  prefs->DeleteAll();
  EXPECT_FALSE(prefs->HasKey("b"));
  EXPECT_EQ(prefs->GetInt("b", -1), -1);
}

TEST(Preferences, ReopenShowsOnlySavedValues) {
  bt_test::ScratchDir dir;
  // The folder nested does not exist yet; OpenFile has to create it.
  const auto file = dir / "nested" / "prefs.db";
  {
    auto prefs = Preferences::OpenFile(file);
    EXPECT_EQ(prefs->FilePath(), file);
    prefs->SetInt("saved", 1);
    prefs->SetString("deleted-before-save", "x");
    EXPECT_TRUE(prefs->HasUnsavedChanges());
    EXPECT_TRUE(prefs->Save());
    EXPECT_FALSE(prefs->HasUnsavedChanges());
    // The save closed the first transaction, so these changes belong to a new one that is never
    // committed.
    prefs->SetInt("saved", 2);    // changed after the save
    prefs->SetInt("unsaved", 3);  // never saved
    prefs->DeleteKey("deleted-before-save");
    EXPECT_EQ(prefs->GetInt("saved"), 2);  // this store sees its own pending changes
  }                                        // destroyed without Save: rolled back
  auto reopened = Preferences::OpenFile(file);
  // Every change after the save is undone: the overwrite from 1 to 2, the new key and the
  // deletion.
  EXPECT_EQ(reopened->GetInt("saved"), 1);
  EXPECT_FALSE(reopened->HasKey("unsaved"));
  EXPECT_EQ(reopened->GetString("deleted-before-save"), "x");

  reopened->DeleteAll();
  reopened->Save();
  // Ends the store before the next OpenFile on the same folder, which would otherwise be refused.
  reopened.reset();
  EXPECT_FALSE(Preferences::OpenFile(file)->HasKey("saved"));
}

// EXPECT_EXIT runs its block in a child process, so the files stay as a dead process leaves them.
// The folder lock ends with the child, which lets the parent open the store afterwards.
TEST(Preferences, CrashAfterSaveKeepsSavedAndLosesTheRest) {
  bt_test::ScratchDir dir;
  const auto file = dir / "prefs.db";
  // The child process saves, changes more, and dies without running any destructor.
  EXPECT_EXIT(
      {
        auto prefs = Preferences::OpenFile(file);
        prefs->SetInt("level", 5);
        prefs->Save();
        prefs->SetInt("level", 6);
        prefs->SetString("pending", std::string(1 << 20, 'p'));  // large enough to spill to the WAL
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  auto prefs = Preferences::OpenFile(file);
  // On opening, SQLite replays the WAL up to its last commit record. The 6 and the large value
  // were written after that record, so they do not count.
  EXPECT_EQ(prefs->GetInt("level"), 5);
  EXPECT_FALSE(prefs->HasKey("pending"));
}

TEST(Preferences, FileStoreRunsWalWithNormalSyncAndOwnCheckpointsInAPrivateFolder) {
  bt_test::ScratchDir dir;
  auto prefs = Preferences::OpenFile(dir / "made" / "prefs.db");
  EXPECT_EQ(prefs->JournalMode(), "wal");
  // In WAL mode, NORMAL syncs at checkpoints and not at each commit. A power cut can cost the
  // latest commits but does not damage the database.
  EXPECT_EQ(prefs->Synchronous(), 1);  // NORMAL
  // 0 switches off SQLite's automatic checkpoint on commit, so the WAL is copied back when the
  // store decides.
  EXPECT_EQ(prefs->WalAutocheckpoint(), 0);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "made").c_str(), &st), 0);
  // st_mode also holds the file type, so the mask keeps the permission bits alone. 0700 gives
  // access to the owner and nobody else.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Preferences, ACheckpointCopiesCommitsIntoTheDatabaseFile) {
  bt_test::ScratchDir dir;
  const auto file = dir / "prefs.db";
  auto prefs = Preferences::OpenFile(file);
  // Lets a checkpoint still due from opening finish first, so that the growth of the count below
  // belongs to this commit.
  ASSERT_TRUE(prefs->WaitForCheckpoint(std::chrono::seconds(10)));
  const uint64_t before = prefs->CheckpointCount();
  prefs->SetInt("level", 7);
  std::string error;
  // true asks for the checkpoint right away instead of after the usual delay.
  ASSERT_TRUE(prefs->Commit(true, &error)) << error;
  ASSERT_TRUE(prefs->WaitForCheckpoint(std::chrono::seconds(10)));
  EXPECT_GT(prefs->CheckpointCount(), before);
  // The database file alone, without its WAL, already holds the commit.
  // (in a folder of its own: the store holds this one's lock)
  bt_test::ScratchDir other;
  // The copy is taken while the store is still open, so closing it cannot be what moved the commit
  // into the file.
  std::filesystem::copy_file(file, other / "alone.db");
  EXPECT_EQ(Preferences::OpenFile(other / "alone.db")->GetInt("level"), 7);

  // A plain commit is due within the delay, not at once.
  prefs->SetInt("level", 8);
  // One clock reading before the commit and one after it enclose the moment of the commit. The due
  // time must lie between the two plus the delay, however slow the machine is.
  const auto committedAt = std::chrono::steady_clock::now();
  ASSERT_TRUE(prefs->Commit(false, &error)) << error;
  auto due = prefs->CheckpointDue();
  // Has to stop the test on failure, because reading an empty optional is undefined.
  ASSERT_TRUE(due.has_value());
  EXPECT_GE(*due, committedAt + Preferences::kCheckpointDelay);
  EXPECT_LE(*due, std::chrono::steady_clock::now() + Preferences::kCheckpointDelay);
}

TEST(Preferences, InMemoryStoreHasNoCheckpoints) {
  auto prefs = Preferences::OpenInMemory();
  prefs->SetInt("a", 1);
  // Asking for a checkpoint does no harm where there is none to make, and a caller that does not
  // want the error text may pass null.
  EXPECT_TRUE(prefs->Commit(true, nullptr));
  // Nothing is pending, so even a wait of zero time succeeds.
  EXPECT_TRUE(prefs->WaitForCheckpoint(std::chrono::milliseconds(0)));
  EXPECT_FALSE(prefs->CheckpointDue().has_value());
  EXPECT_EQ(prefs->CheckpointCount(), 0u);
}

TEST(Preferences, AFailedCommitReportsWithoutLoggingAndRollsBack) {
  auto prefs = Preferences::OpenInMemory();
  prefs->SetInt("kept", 1);
  ASSERT_TRUE(prefs->Save());
  prefs->SetInt("lost", 2);
  // Makes commits fail until it is switched off again, so the Commit and the Save below both run
  // into it.
  prefs->FailCommitsForTesting(true);
  std::string error;
  {
    LogCapture log;
    // Commit hands its error to the caller through the string and leaves the log alone, so a
    // caller can report it in its own way.
    EXPECT_FALSE(prefs->Commit(false, &error));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  }
  // Matches SQLite's message "database or disk is full".
  EXPECT_NE(error.find("full"), std::string::npos) << error;
  // The failed transaction is gone as a whole: nothing stays pending for a retry, and the value
  // saved earlier is untouched.
  EXPECT_FALSE(prefs->HasUnsavedChanges());
  EXPECT_FALSE(prefs->HasKey("lost"));
  EXPECT_EQ(prefs->GetInt("kept"), 1);
  prefs->SetInt("again", 3);
  {
    LogCapture log;
    EXPECT_FALSE(prefs->Save());  // Save says so in the log
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  }
  prefs->FailCommitsForTesting(false);
  // Has to be set again, because the failed Save rolled the first attempt back.
  prefs->SetInt("again", 3);
  EXPECT_TRUE(prefs->Save());
  // Counts the commits that succeeded: the first Save and this last one, not the two that failed.
  EXPECT_EQ(prefs->CommitCount(), 2u);
}

TEST(Preferences, CorruptFileIsMovedAsideUnderAFreshNameEachTime) {
  bt_test::ScratchDir dir;
  const auto file = dir / "prefs.db";
  const std::string garbage1(4096, 'G');
  const std::string garbage2 = "SQLite format 3" + std::string(4096, '\x01');  // right magic, bad body

  dir.Write("prefs.db", garbage1);
  {
    LogCapture log;
    auto prefs = Preferences::OpenFile(file);
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    // The log names the original file and the new place, so the moved data can be found.
    EXPECT_TRUE(log.Contains(LogLevel::Error, (dir / "prefs.db.corrupt-1").string()));
    EXPECT_EQ(prefs->FilePath(), file);
    prefs->SetInt("fresh", 1);  // the fresh store works and persists
    EXPECT_TRUE(prefs->Save());
  }
  // The damaged file is kept byte for byte and not repaired.
  EXPECT_EQ(bt_test::ScratchDir::Read(dir / "prefs.db.corrupt-1"), garbage1);
  EXPECT_EQ(Preferences::OpenFile(file)->GetInt("fresh"), 1);

  // Replaces the working store with damaged bytes. As corrupt-1 is taken, the next free number is
  // used.
  dir.Write("prefs.db", garbage2);
  {
    LogCapture log;
    auto prefs = Preferences::OpenFile(file);
    EXPECT_TRUE(log.Contains(LogLevel::Error, (dir / "prefs.db.corrupt-2").string()));
    EXPECT_FALSE(prefs->HasKey("fresh"));
  }
  EXPECT_EQ(bt_test::ScratchDir::Read(dir / "prefs.db.corrupt-1"), garbage1);  // never overwritten
  EXPECT_EQ(bt_test::ScratchDir::Read(dir / "prefs.db.corrupt-2"), garbage2);
}

TEST(Preferences, UnopenableFileIsLeftAloneAndTheStoreRunsInMemory) {
  bt_test::ScratchDir dir;
  // SQLite cannot open a folder as a database, but that does not make it a corrupt file. It must
  // stay where it is, with no corrupt-1 beside it.
  std::filesystem::create_directories(dir / "prefs.db");  // a folder where the file should be
  LogCapture log;
  auto prefs = Preferences::OpenFile(dir / "prefs.db");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "in-memory"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "prefs.db"));
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db.corrupt-1"));
  prefs->SetInt("still", 1);
  EXPECT_EQ(prefs->GetInt("still"), 1);
}

// Makes `file` a database of another shape through `sql`, as another program would leave it.
void MakeDatabase(const std::filesystem::path& file, const char* sql, bool keepWal = false) {
  // Works with SQLite directly, because the store would not produce these shapes. A failed ASSERT
  // leaves only this helper; the calling test goes on.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  if (keepWal) {
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    // Closing the last connection normally copies the WAL into the database and deletes it. With
    // this setting the -wal file stays, still holding what the sql wrote.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST(Preferences, ForeignDatabasesAreMovedAsideWithTheirSidecarsUnderAFreshNameEachTime) {
  bt_test::ScratchDir dir;
  const auto file = dir / "prefs.db";
  auto path = [&](const char* name) { return (dir / name).string(); };
  struct Row {
    const char* sql;
    bool keepWal;
    const char* why;
  };
  // One row each for a preferences table with other columns, an extra table and an extra view. why
  // is the text the log must contain, and the users row keeps its WAL, so there is a sidecar to
  // move.
  const Row rows[] = {
      {"DROP TABLE preferences; CREATE TABLE preferences (name TEXT);", false, "has the columns (name)"},
      {"CREATE TABLE users (id INTEGER); INSERT INTO users VALUES (7);", true, "the table \"users\""},
      {"CREATE VIEW extra AS SELECT 1;", false, "the view \"extra\""},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    const std::string aside = "prefs.db.foreign-" + std::to_string(++n);
    // The temporary store ends with this statement, so nothing holds the file when it is reshaped.
    Preferences::OpenFile(file)->SetInt("ours", 1);  // a store of ours first, then reshaped
    MakeDatabase(file, row.sql, row.keepWal);
    const bool hadWal = std::filesystem::exists(path("prefs.db-wal"));
    // Checks the set-up itself: without a WAL on disk, the comparison further down would have
    // nothing to prove.
    EXPECT_EQ(hadWal, row.keepWal);
    // Read before the store opens the file, since opening moves the WAL away.
    const std::string walBytes = bt_test::ScratchDir::Read(dir / "prefs.db-wal");
    {
      LogCapture log;
      auto prefs = Preferences::OpenFile(file);
      EXPECT_TRUE(log.Contains(LogLevel::Error, row.why));
      EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
      EXPECT_TRUE(log.Contains(LogLevel::Error, path(aside.c_str())));
      EXPECT_EQ(prefs->FilePath(), file);  // a fresh file store, written into
      EXPECT_TRUE(prefs->NotSavedReason().empty());
      EXPECT_FALSE(prefs->HasKey("ours"));
      prefs->SetInt("fresh", n);
      EXPECT_TRUE(prefs->Save());
    }
    EXPECT_EQ(Preferences::OpenFile(file)->GetInt("fresh"), n);
    // The foreign data went whole, its WAL along, and earlier copies stay.
    for (int k = 1; k <= n; ++k)
      EXPECT_TRUE(std::filesystem::exists(path(("prefs.db.foreign-" + std::to_string(k)).c_str())));
    if (hadWal) {
      // SQLite looks for a WAL under the database's name plus "-wal", so both files must move
      // under the same new name. The row with id 7 can be read below only if they still belong
      // together.
      EXPECT_EQ(bt_test::ScratchDir::Read(dir / (aside + "-wal")), walBytes);
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(path(aside.c_str()).c_str(), &db), SQLITE_OK);
      sqlite3_stmt* stmt = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT id FROM users", -1, &stmt, nullptr), SQLITE_OK);
      ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
      EXPECT_EQ(sqlite3_column_int(stmt, 0), 7);
      sqlite3_finalize(stmt);
      sqlite3_close(db);
    }
    // Clears the store's own files for the next row but leaves the foreign copies, so the numbers
    // go on from 1 to 3.
    std::filesystem::remove(file);
    std::filesystem::remove(path("prefs.db-wal"));
    std::filesystem::remove(path("prefs.db-shm"));
  }
}

TEST(Preferences, AnEmptyDatabaseIsAdopted) {
  bt_test::ScratchDir dir;
  const auto file = dir / "prefs.db";
  MakeDatabase(file, "PRAGMA user_version = 5;");  // a database file with no table
  LogCapture log;
  auto prefs = Preferences::OpenFile(file);
  EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
  EXPECT_EQ(prefs->FilePath(), file);
  // With no table of another program there is nothing to preserve, so the file is used in place.
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db.foreign-1"));
}

TEST(Preferences, ASecondProcessOnTheFolderIsRefusedUntilTheStoreEnds) {
  bt_test::ScratchDir dir;
  const auto file = dir / "prefs.db";
  // Runs in a child process and turns the outcome into an exit code: 3 if the folder is refused, 0
  // if it opens. The exception text goes to stderr, where EXPECT_EXIT matches it.
  auto secondProcess = [&] {
    try {
      Preferences::OpenFile(file);
    } catch (const engine::DataDirInUse& e) {
      std::fprintf(stderr, "%s\n", e.what());
      std::_Exit(3);
    }
    std::_Exit(0);
  };
  {
    auto held = Preferences::OpenFile(file);
    // held is still alive here, so the folder is in use while the child tries to open it.
    EXPECT_EXIT(secondProcess(), testing::ExitedWithCode(3), "already running with the data folder");
  }
  // The store has ended: the folder is free again, for another process and for this one.
  EXPECT_EXIT(secondProcess(), testing::ExitedWithCode(0), "");
  auto again = Preferences::OpenFile(file);
  EXPECT_EQ(again->FilePath(), file);
}

TEST(Preferences, AFolderThatCannotBeWrittenGivesAnInMemoryStoreThatSaysSo) {
  bt_test::ScratchDir dir;
  dir.Write("file", "x");  // a folder below a regular file cannot be made, not even by root
  const auto file = dir / "file" / "data" / "prefs.db";
  LogCapture log;
  auto prefs = Preferences::OpenFile(file);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "progress cannot be saved"));
  // The reason names the folder that could not be made, not just the failure.
  EXPECT_NE(prefs->NotSavedReason().find((dir / "file" / "data").string()), std::string::npos);
  // No file backs this store, and the empty path shows it. Reads and writes work, but last only as
  // long as the store.
  EXPECT_TRUE(prefs->FilePath().empty());
  prefs->SetInt("still", 1);
  EXPECT_EQ(prefs->GetInt("still"), 1);
  // A store opened in memory by choice has no reason to report; the text is for stores that fell
  // back to memory.
  EXPECT_TRUE(Preferences::OpenInMemory()->NotSavedReason().empty());
}

}  // namespace
