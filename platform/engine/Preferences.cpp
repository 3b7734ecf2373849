#include "engine/Preferences.h"

#include <fcntl.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/DataDir.h"
#include "engine/Log.h"

namespace engine {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " value)";

const char* TypeName(int type) {
  switch (type) {
    case 0: return "string";
    case 1: return "int";
    default: return "float";
  }
}

struct OpenResult {
  sqlite3* db = nullptr;
  int code = SQLITE_OK;  // primary result code of the step that failed
  std::string message;
  bool corrupt = false;  // the file is not a readable database
  bool foreign = false;  // a readable database that holds something else than this store
};

void Close(sqlite3* db) {
  if (db != nullptr) sqlite3_close_v2(db);
}

// Runs one fixed pragma or statement and returns its first column of the first row.
int StepText(sqlite3* db, const char* sql, std::string* firstValue) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      if (firstValue != nullptr) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        *firstValue = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      }
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

// Why a readable database is not this store's: a table, index, view or trigger of its own,
// or a "preferences" table of another shape. Empty for an empty database or one of ours.
std::string ForeignContent(sqlite3* db, int& rc) {
  std::string found;
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db,
                          "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
                          " ORDER BY name",
                          -1, &stmt, nullptr);
  bool ours = false;
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    if (type == "table" && name == "preferences") {
      ours = true;
    } else if (found.empty()) {
      found = "it holds the " + type + " \"" + name + "\"";
    }
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  if (rc != SQLITE_OK || !found.empty() || !ours) return found;
  std::string columns;
  rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('preferences') ORDER BY cid", -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    columns += (columns.empty() ? "" : ", ") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  if (rc == SQLITE_OK && columns != "key, type, value") {
    found = "its preferences table has the columns (" + columns + "), not (key, type, value)";
  }
  return found;
}

OpenResult TryOpen(const std::string& name, bool memory) {
  OpenResult r;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (memory) flags |= SQLITE_OPEN_MEMORY;
  int rc = sqlite3_open_v2(name.c_str(), &r.db, flags, nullptr);
  auto fail = [&](int code) {
    r.code = code & 0xff;
    r.message = r.db != nullptr ? sqlite3_errmsg(r.db) : sqlite3_errstr(code);
    r.corrupt = r.code == SQLITE_NOTADB || r.code == SQLITE_CORRUPT;
    Close(r.db);
    r.db = nullptr;
    return r;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(r.db, 1);

  // Read the whole file before anything writes to it: a damaged file must be moved aside
  // as it was, not first converted to WAL.
  std::string check;
  rc = StepText(r.db, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    Close(r.db);
    r.db = nullptr;
    r.code = SQLITE_CORRUPT;
    r.message = "integrity check: " + check;
    r.corrupt = true;
    return r;
  }
  // Another program's database (or another shape of ours) is never written into; it is
  // moved aside whole. Checked before the journal mode is set, which would rewrite its header.
  std::string foreign = ForeignContent(r.db, rc);
  if (rc != SQLITE_OK) return fail(rc);
  if (!foreign.empty()) {
    // Closing the last connection would fold its WAL into the file: keep both as they are.
    sqlite3_db_config(r.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Close(r.db);
    r.db = nullptr;
    r.code = SQLITE_OK;
    r.message = std::move(foreign);
    r.foreign = true;
    return r;
  }
  // WAL with NORMAL sync: a commit survives any kill of the process once Save returns and
  // costs no sync; the store thread's checkpoints make it survive a power cut. SQLite's own
  // checkpoints would run inside a commit on the frame thread, so they are off.
  std::string mode;
  if ((rc = StepText(r.db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc);
  if ((rc = StepText(r.db, "PRAGMA synchronous=NORMAL", nullptr)) != SQLITE_OK) return fail(rc);
  if ((rc = StepText(r.db, "PRAGMA wal_autocheckpoint=0", nullptr)) != SQLITE_OK) return fail(rc);
  if ((rc = StepText(r.db, kSchema, nullptr)) != SQLITE_OK) return fail(rc);
  if (!memory && mode != "wal") {
    Log::Warning("Preferences: " + name + " runs in journal mode \"" + mode +
                 "\", not WAL (the file system may not support it)");
  }
  return r;
}

bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
}

// Renames without ever replacing an existing file.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& ec) {
  ec.clear();
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) {
    ec = std::error_code(errno, std::generic_category());
    return false;
  }
  // The file system cannot refuse to replace: check first (one process owns the store).
  if (Exists(to)) {
    ec = std::make_error_code(std::errc::file_exists);
    return false;
  }
  std::filesystem::rename(from, to, ec);
  return !ec;
}

// Moves the database and its WAL sidecars to the first free "<name>.<tag>-N" and returns
// the new name of the database; empty (with `ec` set) when it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& file, const char* tag, std::error_code& ec) {
  for (int n = 1; n <= 100000; ++n) {
    std::filesystem::path target = file;
    target += std::string(".") + tag + "-" + std::to_string(n);
    std::filesystem::path targetWal = target, targetShm = target;
    targetWal += "-wal";
    targetShm += "-shm";
    if (Exists(targetWal) || Exists(targetShm)) continue;
    if (!RenameNoReplace(file, target, ec)) {
      if (ec == std::errc::file_exists) continue;
      return {};
    }
    // A WAL left beside the fresh file would be replayed into it, so it goes along, named
    // so that SQLite pairs it with the moved file again.
    for (const char* suffix : {"-wal", "-shm"}) {
      std::filesystem::path side = file;
      side += suffix;
      std::filesystem::path sideTarget = target;
      sideTarget += suffix;
      std::error_code sideEc;
      if (Exists(side) && !RenameNoReplace(side, sideTarget, sideEc)) {
        Log::Error("Preferences: could not move " + side.string() + " to " + sideTarget.string() + ": " +
                   sideEc.message());
      }
    }
    ec.clear();
    return target;
  }
  ec = std::make_error_code(std::errc::file_exists);
  return {};
}

}  // namespace

// The store's thread: checkpoints the WAL into the database, with a sync, on a connection
// of its own. It sleeps on a condition variable until a checkpoint is due.
class Preferences::Checkpointer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit Checkpointer(std::filesystem::path file) : file_(std::move(file)), thread_([this] { Run(); }) {}

  ~Checkpointer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  void Due(Clock::time_point when) {
    {
      std::lock_guard lock(mutex_);
      ++asked_;
      if (!due_ || when < *due_) due_ = when;
    }
    wake_.notify_all();
  }

  // Makes what is asked so far due now, and waits for it.
  bool WaitAll(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    const uint64_t ticket = asked_;
    if (done_ >= ticket) return true;
    due_ = Clock::now();
    wake_.notify_all();
    return doneCv_.wait_for(lock, bound, [&] { return done_ >= ticket; });
  }

  std::optional<Clock::time_point> NextDue() const {
    std::lock_guard lock(mutex_);
    return due_;
  }

  uint64_t Count() const {
    std::lock_guard lock(mutex_);
    return count_;
  }

 private:
  void Run() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_extended_result_codes(db, 1);
      // FULL: the WAL is synced before it is copied and the database after.
      StepText(db, "PRAGMA synchronous=FULL", nullptr);
    } else {
      Log::Error("Preferences: the checkpoint connection to " + file_.string() +
                 " failed to open: " + sqlite3_errmsg(db) + "; the WAL is copied only when the store closes");
      Close(db);
      db = nullptr;
    }
    bool failedBefore = false;
    std::unique_lock lock(mutex_);
    while (!stop_) {
      if (!due_) {
        wake_.wait(lock);
        continue;
      }
      if (Clock::now() < *due_) {
        wake_.wait_until(lock, *due_);
        continue;
      }
      const uint64_t ticket = asked_;
      due_.reset();
      lock.unlock();
      // PASSIVE: never waits for the frame thread; frames it could not copy are copied by the
      // next checkpoint.
      int rc = db != nullptr ? sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr)
                             : SQLITE_OK;
      const bool busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
      if (rc != SQLITE_OK && !busy && !failedBefore) {
        Log::Error("Preferences: a checkpoint of " + file_.string() + " failed: " + sqlite3_errmsg(db));
      }
      failedBefore = rc != SQLITE_OK && !busy;
      lock.lock();
      if (busy) {
        // The frame thread held a lock for a moment (a commit that rewinds the WAL): the
        // same checkpoint again shortly.
        const auto retry = Clock::now() + kBusyRetry;
        if (!due_ || retry < *due_) due_ = retry;
        continue;
      }
      if (db != nullptr) ++count_;
      done_ = std::max(done_, ticket);
      doneCv_.notify_all();
    }
    lock.unlock();
    Close(db);
  }

  static constexpr std::chrono::milliseconds kBusyRetry{5};

  const std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, doneCv_;
  bool stop_ = false;
  std::optional<Clock::time_point> due_;
  uint64_t asked_ = 0, done_ = 0, count_ = 0;
  std::thread thread_;  // last: starts once the rest is set up
};

struct Preferences::Statements {
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* delAll = nullptr;

  ~Statements() {
    for (sqlite3_stmt* s : {get, put, del, delAll}) sqlite3_finalize(s);
  }
};

std::unique_ptr<Preferences> Preferences::OpenInMemory() {
  OpenResult r = TryOpen(":memory:", true);
  if (r.db == nullptr) {
    // Only resource exhaustion gets here; nothing sensible can go on without a store.
    throw std::runtime_error("Preferences: cannot open an in-memory database: " + r.message);
  }
  return std::unique_ptr<Preferences>(new Preferences(r.db, {}));
}

std::unique_ptr<Preferences> Preferences::InMemoryInstead(std::string reason) {
  Log::Error("Preferences: " + reason + "; progress cannot be saved, the game runs on an in-memory store");
  std::unique_ptr<Preferences> prefs = OpenInMemory();
  prefs->notSaved_ = std::move(reason);
  return prefs;
}

std::unique_ptr<Preferences> Preferences::OpenFile(const std::filesystem::path& file) {
  if (file.empty()) throw std::logic_error("Preferences::OpenFile: empty path (use OpenInMemory for tests)");
  const std::filesystem::path dir = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  std::error_code ec;
  if (!CreatePrivateDirectories(file.parent_path(), ec)) {
    return InMemoryInstead("cannot create the data folder " + dir.string() + " (" + ec.message() + ")");
  }
  // One process per folder: the lock is taken before the database is touched (a second
  // process throws DataDirInUse here) and held as long as the store lives.
  DataDirLock lock;
  if (!lock.Take(dir, ec)) {
    return InMemoryInstead("cannot write in the data folder " + dir.string() + " (" + ec.message() + ")");
  }
  // An empty file holds nothing to keep (a first start ended before its first write, or the
  // file system lost the contents); SQLite takes it as a new database.
  if (std::error_code sizeEc; std::filesystem::is_regular_file(file, sizeEc) &&
                              std::filesystem::file_size(file, sizeEc) == 0 && !sizeEc) {
    Log::Warning("Preferences: " + file.string() + " is empty; starting a fresh store in it");
  }
  OpenResult r = TryOpen(file.string(), false);
  if (r.db == nullptr && (r.corrupt || r.foreign)) {
    const char* what = r.corrupt ? " is not a readable database (" : " is another program's database (";
    std::filesystem::path moved = MoveAside(file, r.corrupt ? "corrupt" : "foreign", ec);
    if (moved.empty()) {
      return InMemoryInstead(file.string() + what + r.message + ") and could not be moved aside (" + ec.message() +
                             ")");
    }
    Log::Error("Preferences: " + file.string() + what + r.message + "); moved it to " + moved.string() +
               " and started a fresh store");
    r = TryOpen(file.string(), false);
  }
  if (r.db == nullptr) {
    return InMemoryInstead("cannot open " + file.string() + " (" + r.message + "), left it as it is");
  }
  std::unique_ptr<Preferences> prefs(new Preferences(r.db, file));
  prefs->lock_ = std::move(lock);
  return prefs;
}

Preferences::Preferences(sqlite3* db, std::filesystem::path file)
    : db_(db), file_(std::move(file)), stmts_(std::make_unique<Statements>()) {
  Prepare();
  if (!file_.empty()) checkpointer_ = std::make_unique<Checkpointer>(file_);
}

Preferences::~Preferences() {
  // The last connection to close copies the WAL into the database.
  checkpointer_.reset();
  if (inTransaction_) Exec("ROLLBACK", "discard unsaved changes");
  stmts_.reset();
  Close(db_);
}

void Preferences::Prepare() {
  auto prepare = [&](const char* sql, sqlite3_stmt** out) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("Preferences: cannot prepare \"") + sql + "\": " + sqlite3_errmsg(db_));
    }
  };
  prepare("SELECT type, value FROM preferences WHERE key = ?1", &stmts_->get);
  prepare(
      "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3)"
      " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
      &stmts_->put);
  prepare("DELETE FROM preferences WHERE key = ?1", &stmts_->del);
  prepare("DELETE FROM preferences", &stmts_->delAll);
}

void Preferences::LogFailure(const char* what) const {
  Log::Error(std::string("Preferences: ") + what + " failed on " +
             (file_.empty() ? std::string("the in-memory store") : file_.string()) + ": " + sqlite3_errmsg(db_));
}

bool Preferences::Exec(const char* sql, const char* what) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    LogFailure(what);
    return false;
  }
  return true;
}

void Preferences::BeginIfNeeded() {
  if (!inTransaction_ && Exec("BEGIN", "begin a transaction")) inTransaction_ = true;
}

namespace {

// Binds the key and steps a statement that returns no rows; resets it for the next use.
int StepWithKey(sqlite3_stmt* stmt, std::string_view key) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc;
}

// Looks a key up; calls `read(stmt)` on its row when the stored type matches.
template <typename T, typename Read>
T Lookup(sqlite3_stmt* stmt, std::string_view key, const char* type, T def, Read read) {
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  T result = def;
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    const unsigned char* stored = sqlite3_column_text(stmt, 0);
    if (stored != nullptr && std::string_view(reinterpret_cast<const char*>(stored)) == type) result = read(stmt);
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return result;
}

}  // namespace

void Preferences::Put(std::string_view key, Type type, sqlite3_stmt* bound) {
  BeginIfNeeded();
  const char* typeName = TypeName(static_cast<int>(type));
  sqlite3_bind_text(bound, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(bound, 2, typeName, -1, SQLITE_STATIC);
  int rc = sqlite3_step(bound);
  sqlite3_reset(bound);
  sqlite3_clear_bindings(bound);
  if (rc != SQLITE_DONE) {
    LogFailure((std::string("writing \"") + std::string(key) + "\"").c_str());
    // Some errors (a full disk) roll the whole transaction back: say so, it lost more.
    if (inTransaction_ && sqlite3_get_autocommit(db_)) {
      inTransaction_ = false;
      Log::Error("Preferences: the unsaved changes were rolled back by that failure");
    }
  }
}

std::string Preferences::GetString(std::string_view key, std::string_view def) const {
  return Lookup<std::string>(stmts_->get, key, "string", std::string(def), [](sqlite3_stmt* s) {
    const void* bytes = sqlite3_column_blob(s, 1);
    int size = sqlite3_column_bytes(s, 1);
    return bytes != nullptr ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
  });
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  sqlite3_bind_text(stmts_->put, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  Put(key, Type::String, stmts_->put);
}

int Preferences::GetInt(std::string_view key, int def) const {
  return Lookup<int>(stmts_->get, key, "int", def, [](sqlite3_stmt* s) { return sqlite3_column_int(s, 1); });
}

void Preferences::SetInt(std::string_view key, int value) {
  sqlite3_bind_int(stmts_->put, 3, value);
  Put(key, Type::Int, stmts_->put);
}

float Preferences::GetFloat(std::string_view key, float def) const {
  return Lookup<float>(stmts_->get, key, "float", def, [](sqlite3_stmt* s) {
    // SQLite keeps NaN as NULL; a float row with no value was a NaN.
    if (sqlite3_column_type(s, 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(sqlite3_column_double(s, 1));
  });
}

void Preferences::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    sqlite3_bind_null(stmts_->put, 3);
  } else {
    sqlite3_bind_double(stmts_->put, 3, static_cast<double>(value));
  }
  Put(key, Type::Float, stmts_->put);
}

bool Preferences::HasKey(std::string_view key) const {
  sqlite3_stmt* stmt = stmts_->get;
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  bool found = sqlite3_step(stmt) == SQLITE_ROW;
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return found;
}

void Preferences::DeleteKey(std::string_view key) {
  BeginIfNeeded();
  if (StepWithKey(stmts_->del, key) != SQLITE_DONE) LogFailure("deleting a key");
}

void Preferences::DeleteAll() {
  BeginIfNeeded();
  int rc = sqlite3_step(stmts_->delAll);
  sqlite3_reset(stmts_->delAll);
  if (rc != SQLITE_DONE) LogFailure("deleting all keys");
}

bool Preferences::Save() {
  std::string error;
  if (Commit(false, &error)) return true;
  Log::Error("Preferences: saving failed on " + (file_.empty() ? std::string("the in-memory store") : file_.string()) +
             ": " + error);
  return false;
}

bool Preferences::Commit(bool urgent, std::string* error) {
  if (!inTransaction_) {
    if (urgent) RequestCheckpoint();
    return true;
  }
  if (failCommits_) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    if (error != nullptr) *error = "database or disk is full (a test failure); the unsaved changes were rolled back";
    return false;
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
    inTransaction_ = false;
    ++commits_;
    if (checkpointer_) {
      const auto now = Checkpointer::Clock::now();
      checkpointer_->Due(urgent ? now : now + kCheckpointDelay);
    }
    return true;
  }
  std::string reason = sqlite3_errmsg(db_);
  if (sqlite3_get_autocommit(db_)) {
    inTransaction_ = false;
    reason += "; the unsaved changes were rolled back";
  }
  if (error != nullptr) *error = reason;
  return false;
}

void Preferences::RequestCheckpoint() {
  if (checkpointer_) checkpointer_->Due(Checkpointer::Clock::now());
}

bool Preferences::WaitForCheckpoint(std::chrono::milliseconds bound) {
  return !checkpointer_ || checkpointer_->WaitAll(bound);
}

std::optional<std::chrono::steady_clock::time_point> Preferences::CheckpointDue() const {
  return checkpointer_ ? checkpointer_->NextDue() : std::nullopt;
}

uint64_t Preferences::CheckpointCount() const { return checkpointer_ ? checkpointer_->Count() : 0; }

int Preferences::WalAutocheckpoint() const {
  std::string pages;
  StepText(db_, "PRAGMA wal_autocheckpoint", &pages);
  return pages.empty() ? -1 : std::stoi(pages);
}

std::string Preferences::JournalMode() const {
  std::string mode;
  StepText(db_, "PRAGMA journal_mode", &mode);
  return mode;
}

int Preferences::Synchronous() const {
  std::string level;
  StepText(db_, "PRAGMA synchronous", &level);
  return level.empty() ? -1 : std::stoi(level);
}

}  // namespace engine
