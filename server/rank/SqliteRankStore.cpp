/*
 * Keeps results in one SQLite table, written through one connection, while a second connection on
 * its own thread copies the log back into the database. InsertAll wraps a batch in one
 * transaction; its commit calls OnCommit, which asks the checkpointer for a run once the log is
 * long enough. If the second connection cannot be opened, the writer keeps SQLite's automatic
 * checkpoints. The connection, its transaction and the prepared insert are shared state, so calls
 * to InsertAll must not overlap.
 */
#include <sqlite3.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "rank/RankStore.h"

namespace qv::rank {
namespace {

/// Copies the write-ahead log back into the database file on a thread and a connection of its
/// own. Left to the writer, a checkpoint runs inside a commit and waits for two disk syncs while
/// every post queued behind that commit waits too. A passive checkpoint never blocks a writer.
class WalCheckpointer {
public:
    explicit WalCheckpointer(const std::string& file) {
        // Without SQLITE_OPEN_CREATE the file must already exist, so the writer has to open it
        // first.
        if (sqlite3_open_v2(file.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
            // SQLite may hand back a connection even when opening fails, and it still has to be
            // closed; closing null does nothing.
            sqlite3_close(m_Db);
            m_Db = nullptr;  // the writer goes on checkpointing itself
            return;
        }
        sqlite3_busy_timeout(m_Db, 1000);
        // Started in the body, when the mutex, condition and flags are ready. They are declared
        // after m_Thread, so starting it in an initialiser would let Loop use them too early.
        m_Thread = std::thread([this] { Loop(); });
    }
    // The flag is set under the mutex so that Loop cannot miss it between its test and its wait.
    // The join must precede the close, as a checkpoint may still be using the connection.
    ~WalCheckpointer() {
        {
            std::lock_guard lock(m_Mutex);
            m_Stop = true;
        }
        m_Wake.notify_one();
        if (m_Thread.joinable()) m_Thread.join();
        sqlite3_close(m_Db);
    }
    bool Running() const { return m_Db != nullptr; }
    // Returns without waiting for the checkpoint, as it is called from within a commit. Requests
    // made before the thread wakes merge into one.
    void Request() {
        {
            std::lock_guard lock(m_Mutex);
            m_Due = true;
        }
        m_Wake.notify_one();
    }

private:
    void Loop() {
        std::unique_lock lock(m_Mutex);
        for (;;) {
            // The condition covers spurious wakeups and a request made before the wait began.
            m_Wake.wait(lock, [this] { return m_Due || m_Stop; });
            // Stop is tested first, so a request still pending at shutdown is dropped.
            if (m_Stop) return;
            // Cleared before the checkpoint, not after, so a request that arrives during it causes
            // another round.
            m_Due = false;
            // Released during the disk work; otherwise Request, and the commit that called it,
            // would wait for the checkpoint.
            lock.unlock();
            // A passive run copies what it can without waiting for readers or writers; frames it
            // leaves stay in the log for a later run.
            sqlite3_wal_checkpoint_v2(m_Db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
    }

    sqlite3* m_Db = nullptr;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Due = false;
    bool m_Stop = false;
};

class SqliteRankStore : public RankStore {
public:
    explicit SqliteRankStore(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &m_Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            // Copied before the close, since the message belongs to the connection.
            const std::string reason = m_Db ? sqlite3_errmsg(m_Db) : "out of memory";
            sqlite3_close(m_Db);
            throw std::runtime_error("RankStore: cannot open " + file + ": " + reason);
        }
        try {
            Setup(file);
        } catch (...) {
            sqlite3_close(m_Db);  // a throwing constructor runs no destructor
            throw;
        }
    }

    // The steps depend on each other: the insert can be prepared only once the table exists, and
    // the checkpointer needs the file that the writer has made.
    void Setup(const std::string& file) {
        sqlite3_busy_timeout(m_Db, 5000);
        // WAL with NORMAL syncing: a committed result survives the process being killed.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec("CREATE TABLE IF NOT EXISTS results ("
             "id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL, ip TEXT NOT NULL, "
             "country TEXT NOT NULL, user_sex INTEGER NOT NULL, build_count INTEGER NOT NULL, "
             "game_time INTEGER NOT NULL, build_height REAL NOT NULL, created_at INTEGER NOT NULL)");
        m_Insert = Prepare("INSERT INTO results (user_id, ip, country, user_sex, build_count, game_time, "
                           "build_height, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        m_Checkpointer = std::make_unique<WalCheckpointer>(file);
        if (m_Checkpointer->Running()) {
            Exec("PRAGMA wal_autocheckpoint=0");  // first: it would replace the hook below
            // SQLite keeps the raw `this`, so the store must stay at one address for as long as
            // the connection is open.
            sqlite3_wal_hook(m_Db, &SqliteRankStore::OnCommit, this);
        }
    }

    ~SqliteRankStore() override {
        m_Checkpointer.reset();  // its last checkpoint done before the writer closes
        // Finalized before the close, because sqlite3_close refuses a connection that still has
        // statements.
        sqlite3_finalize(m_Insert);
        sqlite3_close(m_Db);
    }

    std::vector<RankEntry> InsertAll(std::vector<RankEntry> entries) override {
        // IMMEDIATE takes the write lock here, so waiting for another writer happens before any
        // row is inserted. It stands outside the try: if it fails, there is no transaction to roll
        // back.
        Exec("BEGIN IMMEDIATE");
        try {
            for (RankEntry& entry : entries) InsertOne(entry);
            Exec("COMMIT");
        } catch (...) {
            // Called directly instead of through Exec, which could throw and replace the error
            // that led here.
            sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);  // none of the batch is kept
            throw;
        }
        return entries;
    }

    void ForEach(const std::function<void(const RankEntry&)>& visit) override {
        sqlite3_stmt* all = Prepare("SELECT id, user_id, ip, country, user_sex, build_count, game_time, build_height, "
                                    "created_at FROM results");
        while (sqlite3_step(all) == SQLITE_ROW) {
            RankEntry e;
            // Column numbers follow the SELECT list above, counted from 0; change the two
            // together.
            e.id = sqlite3_column_int64(all, 0);
            e.userID = Text(all, 1);
            e.ip = Text(all, 2);
            e.country = Text(all, 3);
            e.userSex = sqlite3_column_int(all, 4);
            e.buildCount = sqlite3_column_int(all, 5);
            e.userGameTime = sqlite3_column_int(all, 6);
            e.buildHeight = sqlite3_column_double(all, 7);
            e.createdAt = sqlite3_column_int64(all, 8);
            visit(e);
        }
        sqlite3_finalize(all);
    }

private:
    /// As often as SQLite's own default: when the log holds a thousand pages.
    static constexpr int kCheckpointPages = 1000;
    // Static because SQLite takes a plain function pointer; `store` is the `this` given to
    // sqlite3_wal_hook. `pages` is the log's present length: 999 does nothing, 1000 makes a
    // request. The hook is set only when the checkpointer runs, so the pointer is not null here.
    static int OnCommit(void* store, sqlite3*, const char*, int pages) {
        if (pages >= kCheckpointPages) static_cast<SqliteRankStore*>(store)->m_Checkpointer->Request();
        return SQLITE_OK;
    }

    // Fills in entry.id, and needs the transaction that InsertAll has opened.
    void InsertOne(RankEntry& entry) {
        // A statement that has been stepped refuses new bindings until it is reset. All eight
        // parameters are bound again below, so no value carries over from the previous row.
        sqlite3_reset(m_Insert);
        sqlite3_bind_text(m_Insert, 1, entry.userID.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(m_Insert, 2, entry.ip.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(m_Insert, 3, entry.country.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(m_Insert, 4, entry.userSex);
        sqlite3_bind_int(m_Insert, 5, entry.buildCount);
        sqlite3_bind_int(m_Insert, 6, entry.userGameTime);
        sqlite3_bind_double(m_Insert, 7, entry.buildHeight);
        sqlite3_bind_int64(m_Insert, 8, entry.createdAt);
        if (sqlite3_step(m_Insert) != SQLITE_DONE) throw std::runtime_error(std::string("RankStore: ") + sqlite3_errmsg(m_Db));
        // Read before the next insert replaces it. The id column is an INTEGER PRIMARY KEY and so
        // is the rowid itself.
        entry.id = sqlite3_last_insert_rowid(m_Db);
    }
    // Copies the text, because SQLite's pointer does not outlive the next step; a null becomes "".
    static std::string Text(sqlite3_stmt* s, int column) {
        const auto* text = sqlite3_column_text(s, column);
        return text ? reinterpret_cast<const char*>(text) : "";
    }
    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(m_Db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string reason = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error("RankStore: " + reason);
        }
    }
    // The caller owns the statement and must finalize it.
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_Db, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("RankStore: ") + sqlite3_errmsg(m_Db));
        return statement;
    }

    sqlite3* m_Db = nullptr;
    sqlite3_stmt* m_Insert = nullptr;
    std::unique_ptr<WalCheckpointer> m_Checkpointer;
};

}  // namespace

std::unique_ptr<RankStore> OpenSqliteStore(const std::string& file) { return std::make_unique<SqliteRankStore>(file); }

}  // namespace qv::rank
