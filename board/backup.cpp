// SPDX-License-Identifier: MIT
#include "board/backup.h"

#include "board/postgres_address.h"
#include "board/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <vector>

namespace board::backup {

namespace {

// Copies a board's scores between databases through short-lived connections, each under its own
// name. Saving fills a partial file beside the target, by VACUUM INTO from SQLite or row by row
// from PostgreSQL, then reopens it read-only, checks it, syncs it and renames it into place.
// Restoring checks the backup first, then locks the target, makes sure it holds no entries and
// copies inside that one transaction. Both row copies go through copyRows, which relies on SELECT
// and INSERT naming these columns in the same order.
const QString kColumns = QStringLiteral(
    "id, code, name, score, time_ms, time_text, version, played, keyboard, received");
// Must match the names in kColumns and the question marks in copyRows, since values are bound by
// position and rows are counted by dividing by it.
constexpr int kColumnCount = 10;
// Rows of one INSERT: well under either database's limit of parameters.
constexpr int kRowsPerInsert = 200;

// A connection of its own, closed and forgotten when it goes.
class Connection {
  public:
    // The counter keeps names apart even across threads; Qt would replace an open connection if a
    // second one were added under its name.
    Connection() : m_name(QStringLiteral("board-backup-%1").arg(s_count.fetch_add(1))) {}
    ~Connection()
    {
        // Qt wants no handle left on a connection when it is removed, so the member lets go first.
        // Queries on it must be gone by then too, which holds when they are declared after the
        // Connection.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // An existing SQLite file, or one it creates; or a PostgreSQL database.
    bool open(const QString& location, bool readOnly, QString& error)
    {
        const bool postgres = postgres::isAddress(location);
        m_db = QSqlDatabase::addDatabase(
            postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_name);
        if (!m_db.isValid()) {
            error = QStringLiteral("the Qt SQL driver for %1 is missing")
                        .arg(postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
            return false;
        }
        if (postgres) {
            if (!postgres::configure(m_db, location, error)) return false;
        } else {
            // Checked here so that the message can name the missing path.
            if (readOnly && !QFileInfo::exists(location)) {
                error = QStringLiteral("%1: no such file").arg(location);
                return false;
            }
            if (!readOnly && !QDir().mkpath(QFileInfo(location).absolutePath())) {
                error = QStringLiteral("cannot create the folder of %1").arg(location);
                return false;
            }
            m_db.setDatabaseName(location);
            m_db.setConnectOptions(
                readOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY")
                         : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        }
        if (m_db.open()) return true;
        error = m_db.lastError().text();
        return false;
    }
    QSqlDatabase& db() { return m_db; }
    // Meaningful only after open(), which picks the driver.
    bool postgres() const { return m_db.driverName() == QLatin1String("QPSQL"); }

    bool exec(const QString& sql, QString& error)
    {
        QSqlQuery q(m_db);
        if (q.exec(sql)) return true;
        error = q.lastError().text();
        return false;
    }
    // The first column of the first row.
    bool value(const QString& sql, QVariant& out, QString& error)
    {
        QSqlQuery q(m_db);
        if (!q.exec(sql) || !q.next()) {
            error = q.lastError().text();
            // A query that ran but gave no row leaves no driver error, so the message is made
            // here.
            if (error.trimmed().isEmpty()) error = QStringLiteral("no answer to %1").arg(sql);
            return false;
        }
        out = q.value(0);
        return true;
    }

  private:
    static inline std::atomic<int> s_count{0};
    QString m_name;
    QSqlDatabase m_db;
};

// What every backup and restore checks of an SQLite file: every page and
// index sound, a schema this board knows, and how many entries.
bool checkFile(Connection& c, std::int64_t& entries, QString& error)
{
    QVariant v;
    if (!c.value(QStringLiteral("PRAGMA integrity_check"), v, error)) return false;
    if (v.toString() != QLatin1String("ok")) {
        error = QStringLiteral("it fails its integrity check: %1").arg(v.toString());
        return false;
    }
    if (!c.value(QStringLiteral("SELECT MAX(version) FROM schema_version"), v, error)) return false;
    // An empty schema_version table gives NULL, which reads as 0 and is refused along with
    // versions newer than this board's.
    if (v.toInt() < 1 || v.toInt() > schema::kVersion) {
        error = QStringLiteral("it is of schema version %1, which this board does not read")
                    .arg(v.toString());
        return false;
    }
    if (!c.value(QStringLiteral("SELECT COUNT(*) FROM scores"), v, error)) return false;
    entries = v.toLongLong();
    return true;
}

// The file's data on disk before its name points at it, and the name after.
bool syncAndRename(const QString& partial, const QString& file, QString& error)
{
    const auto sync = [&](const QString& path, int flags) {
        const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
        const bool ok = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        return ok;
    };
    if (!sync(partial, O_RDONLY)) {
        error = QStringLiteral("cannot sync %1").arg(partial);
        return false;
    }
    // The partial file lies in the same folder, so the rename replaces an older backup in one step
    // and a reader finds either the old file or the new one.
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(file).constData()) !=
        0) {
        error = QStringLiteral("cannot rename %1 to %2").arg(partial, file);
        return false;
    }
    // The new name is an entry of the folder, which needs a sync of its own to survive a power
    // cut. The file is already in place by now, so the outcome does not change the answer.
    sync(QFileInfo(file).absolutePath(), O_RDONLY | O_DIRECTORY);
    return true;
}

// Rows of `source` (a query positioned before its first row) into `target`,
// a few hundred to one INSERT; the caller holds the transaction.
bool copyRows(QSqlQuery& source, Connection& target, std::int64_t& copied, QString& error)
{
    const QString row = QStringLiteral("(?,?,?,?,?,?,?,?,?,?)");
    // PostgreSQL refuses explicit ids for an identity column that is always generated unless the
    // INSERT overrides it; for SQLite the second placeholder becomes empty.
    const QString head =
        QStringLiteral("INSERT INTO scores (%1) %2 VALUES ")
            .arg(kColumns,
                 target.postgres() ? QStringLiteral("OVERRIDING SYSTEM VALUE") : QString());
    std::vector<QVariant> values;
    values.reserve(kRowsPerInsert * kColumnCount);
    // Writes what has gathered as one INSERT with a tuple per row. 450 rows go out as 200, 200 and
    // 50: the first two from the loop, the last from the final call.
    const auto flush = [&] {
        // Nothing is left when the row count is zero or a multiple of 200, and an INSERT without
        // tuples would be a syntax error.
        if (values.empty()) return true;
        const int rows = int(values.size() / kColumnCount);
        QStringList tuples(rows, row);
        QSqlQuery insert(target.db());
        if (!insert.prepare(head + tuples.join(QLatin1Char(',')))) {
            error = insert.lastError().text();
            return false;
        }
        for (const QVariant& v : values)
            insert.addBindValue(v);
        if (!insert.exec()) {
            error = insert.lastError().text();
            return false;
        }
        copied += rows;
        values.clear();
        return true;
    };
    while (source.next()) {
        for (int i = 0; i < kColumnCount; ++i)
            values.push_back(source.value(i));
        if (values.size() == std::size_t(kRowsPerInsert * kColumnCount) && !flush()) return false;
    }
    // next() returns false at the end and on a failed fetch alike; without this a broken read
    // would pass for a complete copy.
    if (source.lastError().isValid()) {
        error = source.lastError().text();
        return false;
    }
    return flush();
}

// The new SQLite file is closed when this returns, so the caller can check and rename it.
bool saveFromPostgres(Connection& from, const QString& partial, std::int64_t& entries,
                      QString& error)
{
    Connection to;
    // With a rollback journal the data ends up in the one file that gets renamed; a write-ahead
    // log could hold part of it in a second file.
    if (!to.open(partial, false, error) ||
        !to.exec(QStringLiteral("PRAGMA journal_mode=DELETE"), error) ||
        !schema::prepare(to.db(), error))
        return false;
    // One snapshot of PostgreSQL for the whole copy, whatever commits meanwhile.
    if (!from.db().transaction() ||
        !from.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ READ ONLY"),
                   error))
        return false;
    QSqlQuery rows(from.db());
    // Rows are read once and in order, so the driver need not keep those already passed.
    rows.setForwardOnly(true);
    if (!rows.exec(QStringLiteral("SELECT %1 FROM scores ORDER BY id").arg(kColumns))) {
        error = rows.lastError().text();
        return false;
    }
    std::int64_t copied = 0;
    const bool ok = to.db().transaction() && copyRows(rows, to, copied, error) && to.db().commit();
    rows.finish();
    // The source was only read, so a rollback simply ends its snapshot.
    from.db().rollback();
    if (!ok) {
        // copyRows reports its own errors; an empty one means that beginning or committing the
        // transaction failed.
        if (error.isEmpty()) error = to.db().lastError().text();
        return false;
    }
    entries = copied;
    return true;
}

} // namespace

bool save(const QString& location, const QString& file, std::int64_t& entries, QString& error)
{
    // Put in the database's place, the copy would leave every server on a
    // file that no name points at any more.
    if (!postgres::isAddress(location) && QFileInfo(file) == QFileInfo(location)) {
        error = QStringLiteral("%1 is the database itself; back up to another file").arg(file);
        return false;
    }
    const QString partial = file + QStringLiteral(".partial");
    // A partial file left by an interrupted run would make VACUUM INTO fail, as it does not write
    // over a file with content.
    QFile::remove(partial);
    bool ok = false;
    {
        Connection from;
        if (!from.open(location, true, error)) return false;
        if (from.postgres()) {
            ok = saveFromPostgres(from, partial, entries, error);
        } else {
            // One read transaction of SQLite's: a snapshot, while writers go on.
            QSqlQuery vacuum(from.db());
            ok = vacuum.prepare(QStringLiteral("VACUUM INTO ?"));
            if (ok) {
                // Bound as a value, the path needs no quoting.
                vacuum.addBindValue(partial);
                ok = vacuum.exec();
            }
            if (!ok) error = vacuum.lastError().text();
        }
    }
    if (ok) {
        Connection check;
        // For either source, the count handed back is the one read from the finished copy.
        ok = check.open(partial, true, error) && checkFile(check, entries, error);
        if (!ok) error = QStringLiteral("the copy is unsound: %1").arg(error);
    }
    ok = ok && syncAndRename(partial, file, error);
    if (!ok) QFile::remove(partial);
    return ok;
}

// The source is verified before the target is opened, so a bad backup does not even create a new
// database file.
bool restore(const QString& file, const QString& location, std::int64_t& entries, QString& error)
{
    Connection from;
    std::int64_t inFile = 0;
    if (!from.open(file, true, error) || !checkFile(from, inFile, error)) {
        error = QStringLiteral("%1: %2").arg(file, error);
        return false;
    }
    Connection to;
    if (!to.open(location, false, error) || !schema::prepare(to.db(), error)) return false;
    // The check that the board is empty and the copy are one transaction, so
    // that a server writing meanwhile cannot slip an entry in between.
    const bool postgres = to.postgres();
    // BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would wait until the
    // first write. PostgreSQL's EXCLUSIVE lock holds off writers but still lets plain reads
    // through.
    if (!(postgres ? to.db().transaction() : to.exec(QStringLiteral("BEGIN IMMEDIATE"), error)) ||
        (postgres && !to.exec(QStringLiteral("LOCK TABLE scores IN EXCLUSIVE MODE"), error))) {
        if (error.isEmpty()) error = to.db().lastError().text();
        return false;
    }
    QVariant held;
    bool ok = to.value(QStringLiteral("SELECT COUNT(*) FROM scores"), held, error);
    if (ok && held.toLongLong() > 0) {
        error = QStringLiteral("the database holds %1 entries; restore into an empty one")
                    .arg(held.toLongLong());
        ok = false;
    }
    QSqlQuery rows(from.db());
    rows.setForwardOnly(true);
    if (ok && !(ok = rows.exec(QStringLiteral("SELECT %1 FROM scores ORDER BY id").arg(kColumns))))
        error = rows.lastError().text();
    std::int64_t copied = 0;
    ok = ok && copyRows(rows, to, copied, error);
    // New entries go on after the highest id restored.
    if (ok && postgres)
        ok = to.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('scores', 'id'),"
                                    " GREATEST((SELECT MAX(id) FROM scores), 1))"),
                     error);
    // Before this commit PostgreSQL's id sequence has been moved: with a highest id of 57 the next
    // entry gets 58. GREATEST skips the NULL of an empty backup and gives 1, as setval does not
    // accept 0.
    if (ok && !(ok = to.db().commit())) error = to.db().lastError().text();
    // Any failure after the transaction began undoes the rows already inserted, so the restore can
    // be tried again.
    if (!ok) to.db().rollback();
    entries = copied;
    return ok;
}

} // namespace board::backup
