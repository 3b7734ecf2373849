#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/DataDir.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The key-value preference store: one SQLite table of (key, type, value) holding string,
// int and float values.
//
// Every change joins one open transaction and Save() commits it, so a crash loses what was
// not saved and never corrupts what was; a store destroyed without Save() rolls back.
// Reads see the unsaved changes of this store.
//
// A file store runs WAL with synchronous=NORMAL and automatic checkpoints off: a commit
// costs no sync and survives any kill of the process. The store's own thread copies the WAL
// into the database with a sync (a checkpoint on a second connection at synchronous=FULL)
// within kCheckpointDelay of a commit, at once after an urgent commit or a request, so a
// power cut loses at most that delay. The thread ends with the store. An in-memory store
// has no thread.
//
// Reading a key as another type than the one stored gives the default, as an engine would:
//   SetInt("coins", 5); GetString("coins", "none") == "none"
//
// A file store holds an exclusive lock on <folder>/lock for as long as it lives; opening a
// folder that another process holds throws DataDirInUse.
//
// A file that is not a readable database is moved aside (prefs.db -> prefs.db.corrupt-1,
// then -2 ..., never overwriting one), and so is a readable database that holds anything
// else than this store's table (prefs.db.foreign-N, with its -wal and -shm), and a fresh
// store is used; other open failures (a folder that cannot be written, no permission, a
// folder in the way) leave the file alone. Either way an error is logged and the store works
// in memory (NotSavedReason() says why) or on the fresh file, so the game keeps running.
//
// Main thread only.
class Preferences {
 public:
  // Throws DataDirInUse when another process holds the file's folder.
  static std::unique_ptr<Preferences> OpenFile(const std::filesystem::path& file);
  static std::unique_ptr<Preferences> OpenInMemory();

  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  std::string GetString(std::string_view key, std::string_view def = "") const;
  void SetString(std::string_view key, std::string_view value);
  int GetInt(std::string_view key, int def = 0) const;
  void SetInt(std::string_view key, int value);
  float GetFloat(std::string_view key, float def = 0.f) const;
  void SetFloat(std::string_view key, float value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // The longest a commit waits for its checkpoint.
  static constexpr std::chrono::milliseconds kCheckpointDelay{2000};

  // Commits the changes made since the last Save. Returns false (and logs) when the commit
  // failed; the changes are then kept pending when the database still holds them.
  bool Save();
  // Save without the log line: a failure's reason goes to `error`. An urgent commit is
  // checkpointed at once rather than within kCheckpointDelay.
  bool Commit(bool urgent, std::string* error);
  // Successful commits that wrote something, since the store opened.
  uint64_t CommitCount() const { return commits_; }

  // Asks the store thread for a checkpoint now (pause, quit).
  void RequestCheckpoint();
  // Waits at most `bound` until every checkpoint asked for or due so far has run (a commit's
  // included, without waiting for its delay); true when it has. In memory: true.
  bool WaitForCheckpoint(std::chrono::milliseconds bound);
  // When the next checkpoint is due; empty when none is (or in memory).
  std::optional<std::chrono::steady_clock::time_point> CheckpointDue() const;
  // Checkpoints the store thread has run.
  uint64_t CheckpointCount() const;

  // A test seam: while on, every commit fails as on a full disk (the open transaction is
  // rolled back and Commit returns false).
  void FailCommitsForTesting(bool fail) { failCommits_ = fail; }

  // True while there are changes that Save has not committed.
  bool HasUnsavedChanges() const { return inTransaction_; }

  // The database file; empty for an in-memory store (also after a failed open).
  const std::filesystem::path& FilePath() const { return file_; }

  // Why a store opened for a file runs in memory, naming the file or folder; empty for a
  // file store and for one made in memory on purpose.
  const std::string& NotSavedReason() const { return notSaved_; }

  // What the connection reports, for checks: "wal", 1 (NORMAL) and 0 for a file store.
  std::string JournalMode() const;
  int Synchronous() const;
  int WalAutocheckpoint() const;

 private:
  enum class Type { String, Int, Float };
  struct Statements;
  class Checkpointer;

  Preferences(sqlite3* db, std::filesystem::path file);
  // Logs `reason` and returns an in-memory store that reports it.
  static std::unique_ptr<Preferences> InMemoryInstead(std::string reason);
  void Prepare();
  void BeginIfNeeded();
  void Put(std::string_view key, Type type, sqlite3_stmt* bound);
  bool Exec(const char* sql, const char* what);
  void LogFailure(const char* what) const;

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  std::unique_ptr<Statements> stmts_;
  bool inTransaction_ = false;
  std::string notSaved_;
  DataDirLock lock_;  // released after the database and the checkpoint connection are closed
  bool failCommits_ = false;
  uint64_t commits_ = 0;
  std::unique_ptr<Checkpointer> checkpointer_;  // file stores only
};

}  // namespace engine
