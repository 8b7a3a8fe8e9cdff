// SPDX-License-Identifier: MIT
#include "board/store.h"

#include "board/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

#include <sys/stat.h>

#include <future>

namespace board {

namespace {

// At most this many writes share one transaction.
constexpr std::size_t kMaxBatch = 512;

bool isPostgres(const QString& location)
{
    return location.startsWith(QLatin1String("postgresql://")) ||
           location.startsWith(QLatin1String("postgres://"));
}

bool configurePostgres(QSqlDatabase& db, const QString& location, QString& error)
{
    const QUrl url(location, QUrl::StrictMode);
    if (!url.isValid()) {
        error = QStringLiteral("not a PostgreSQL address: %1").arg(url.errorString());
        return false;
    }
    QUrlQuery query(url);
    QString host = url.host(QUrl::FullyDecoded);
    // libpq's form for a Unix socket: ?host=/run/postgresql
    if (query.hasQueryItem(QStringLiteral("host"))) {
        host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
        query.removeAllQueryItems(QStringLiteral("host"));
    }
    db.setHostName(host);
    if (url.port() > 0) db.setPort(url.port());
    db.setDatabaseName(url.path(QUrl::FullyDecoded).mid(1));
    db.setUserName(url.userName(QUrl::FullyDecoded));
    db.setPassword(url.password(QUrl::FullyDecoded));
    QStringList options;
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
        options << key + QLatin1Char('=') + value;
    // A server that went away must not hold the store's thread for long.
    if (!query.hasQueryItem(QStringLiteral("connect_timeout")))
        options << QStringLiteral("connect_timeout=5");
    db.setConnectOptions(options.join(QLatin1Char(';')));
    return true;
}

bool configureSqlite(QSqlDatabase& db, const QString& location, QString& error)
{
    const QFileInfo file(location);
    if (!QDir().mkpath(file.absolutePath())) {
        error = QStringLiteral("cannot create the folder %1").arg(file.absolutePath());
        return false;
    }
    db.setDatabaseName(file.absoluteFilePath());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    return true;
}

QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
}

// Every page read once: a file with garbage in it fails here, before it
// could be served as an empty board.
bool intact(QSqlDatabase& db, QString& error)
{
    QSqlQuery q(db);
    const bool ran = q.exec(QStringLiteral("PRAGMA quick_check")) && q.next();
    if (ran && q.value(0).toString() == QLatin1String("ok")) return true;
    // SQLITE_CORRUPT and SQLITE_NOTADB are damage; anything else (a file
    // it may not write, say) is said as it is.
    const int code = q.lastError().nativeErrorCode().toInt() & 0xff;
    if (!ran && code != 11 && code != 26) {
        error = oneLine(q.lastError().text());
        return false;
    }
    const QString why = ran ? q.value(0).toString() : q.lastError().text();
    error = QStringLiteral("the file is damaged (%1); restore it from a backup, or move it away "
                           "to start an empty board")
                .arg(oneLine(why));
    return false;
}

bool pragmas(QSqlDatabase& db, QString& error)
{
    // WAL lets readers of the file (the keeper's commands) in while the server
    // writes; FULL syncs every commit, which batching keeps cheap.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        QSqlQuery q(db);
        if (!q.exec(QString::fromLatin1(sql))) {
            error = q.lastError().text();
            return false;
        }
    }
    return true;
}

Entry entryFrom(const QSqlQuery& q)
{
    Entry e;
    e.id = q.value(0).toLongLong();
    e.name = q.value(1).toString();
    e.code = q.value(2).toString();
    e.score = q.value(3).toInt();
    e.timeMs = q.value(4).toLongLong();
    e.timeText = q.value(5).toString();
    e.version = q.value(6).toString();
    e.played = QDate::fromString(q.value(7).toString(), Qt::ISODate);
    e.keyboard = q.value(8).toInt();
    e.received = QDateTime::fromString(q.value(9).toString(), Qt::ISODate);
    return e;
}

const QString kColumns = QStringLiteral(
    "id, name, code, score, time_ms, time_text, version, played, keyboard, received");
const QString kOrder = QStringLiteral("ORDER BY score DESC, time_ms ASC, id ASC");

} // namespace

Store::Store()
    : m_connection(QStringLiteral("board-store-%1").arg(reinterpret_cast<quintptr>(this)))
{
    m_worker = std::thread([this] { work(); });
}

Store::~Store()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

QString Store::defaultLocation()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/quillorn/board.sqlite");
}

QString Store::displayName(const QString& location)
{
    if (!isPostgres(location)) return location;
    return QUrl(location).toString(QUrl::RemovePassword);
}

void Store::submit(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

bool Store::open(const QString& location, QString& error)
{
    std::promise<QString> done;
    m_postgres = isPostgres(location);
    m_location = location;
    submit({.run = [&](QSqlDatabase& db) {
        QString problem;
        const bool postgres = isPostgres(location);
        db = QSqlDatabase::addDatabase(
            postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_connection);
        bool ok = db.isValid();
        if (!ok)
            problem = QStringLiteral("the Qt SQL driver for %1 is missing")
                          .arg(postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"));
        if (ok)
            ok = postgres ? configurePostgres(db, location, problem)
                          : configureSqlite(db, location, problem);
        if (ok && !(ok = db.open())) problem = db.lastError().text();
        if (ok && !postgres) ok = intact(db, problem) && pragmas(db, problem);
        if (ok && !postgres) {
            struct stat st {};
            if (::stat(QFile::encodeName(db.databaseName()).constData(), &st) == 0) {
                m_device = std::uint64_t(st.st_dev);
                m_inode = std::uint64_t(st.st_ino);
            }
        }
        if (ok) ok = schema::prepare(db, problem);
        if (!ok && problem.isEmpty()) problem = QStringLiteral("unknown error");
        problem = oneLine(problem);
        done.set_value(problem);
        return true;
    }});
    error = done.get_future().get();
    m_open = error.isEmpty();
    return m_open;
}

Store::AddResult Store::add(Entry entry)
{
    if (!entry.received.isValid()) entry.received = QDateTime::currentDateTimeUtc();
    auto result = std::make_shared<AddResult>();
    std::promise<void> done;
    submit({.write = true,
            .run =
                [&, result](QSqlDatabase& db) {
                    *result = {};
                    QSqlQuery q(db);
                    // The unique code decides: a second copy inserts nothing.
                    q.prepare(QStringLiteral(
                        "INSERT INTO scores (code, name, score, time_ms, time_text, version,"
                        " played, keyboard, received) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"
                        " ON CONFLICT (code) DO NOTHING RETURNING id"));
                    q.addBindValue(entry.code);
                    q.addBindValue(entry.name);
                    q.addBindValue(entry.score);
                    q.addBindValue(QVariant::fromValue<qint64>(entry.timeMs));
                    q.addBindValue(entry.timeText);
                    q.addBindValue(entry.version);
                    q.addBindValue(entry.played.toString(Qt::ISODate));
                    q.addBindValue(entry.keyboard);
                    q.addBindValue(entry.received.toUTC().toString(Qt::ISODateWithMs));
                    if (!q.exec()) {
                        result->error = q.lastError().text();
                        return false;
                    }
                    if (!q.next()) {
                        result->outcome = Outcome::Duplicate;
                        return true;
                    }
                    result->id = q.value(0).toLongLong();
                    QSqlQuery r(db);
                    // Three ranges of the ranking index, each counted
                    // without touching a row.
                    r.prepare(QStringLiteral(
                        "SELECT (SELECT COUNT(*) FROM scores WHERE score > ?)"
                        " + (SELECT COUNT(*) FROM scores WHERE score = ? AND time_ms < ?)"
                        " + (SELECT COUNT(*) FROM scores WHERE score = ? AND time_ms = ? AND id < "
                        "?)"));
                    for (const QVariant& v :
                         {QVariant(entry.score), QVariant(entry.score),
                          QVariant::fromValue<qint64>(entry.timeMs), QVariant(entry.score),
                          QVariant::fromValue<qint64>(entry.timeMs),
                          QVariant::fromValue<qint64>(result->id)})
                        r.addBindValue(v);
                    if (!r.exec() || !r.next()) {
                        result->error = r.lastError().text();
                        return false;
                    }
                    result->rank = r.value(0).toInt() + 1;
                    result->outcome = Outcome::Added;
                    return true;
                },
            .finish =
                [&, result](bool committed) {
                    if (!committed && result->outcome == Outcome::Added) {
                        result->outcome = Outcome::Failed;
                        result->error = QStringLiteral("the transaction was not committed");
                    } else if (result->outcome == Outcome::Failed && result->error.isEmpty()) {
                        result->error = QStringLiteral("the transaction was not committed");
                    }
                    done.set_value();
                }});
    done.get_future().get();
    return *result;
}

QList<RankedEntry> Store::top(int offset, int limit, bool* ok)
{
    bool read = false;
    QList<RankedEntry> list;
    std::promise<void> done;
    submit({.run = [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(
            QStringLiteral("SELECT %1 FROM scores %2 LIMIT ? OFFSET ?").arg(kColumns, kOrder));
        q.addBindValue(limit);
        q.addBindValue(offset);
        if ((read = q.exec()))
            for (int rank = offset + 1; q.next(); ++rank)
                list.append({rank, entryFrom(q)});
        done.set_value();
        return true;
    }});
    done.get_future().get();
    if (ok) *ok = read;
    return list;
}

int Store::count(bool* ok)
{
    int n = 0;
    bool read = false;
    std::promise<void> done;
    submit({.run = [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if ((read = q.exec(QStringLiteral("SELECT COUNT(*) FROM scores")) && q.next()))
            n = q.value(0).toInt();
        done.set_value();
        return true;
    }});
    done.get_future().get();
    if (ok) *ok = read;
    return n;
}

bool Store::remove(std::int64_t id)
{
    auto removed = std::make_shared<bool>(false);
    std::promise<void> done;
    submit({.write = true,
            .run =
                [&, removed](QSqlDatabase& db) {
                    QSqlQuery q(db);
                    q.prepare(QStringLiteral("DELETE FROM scores WHERE id = ?"));
                    q.addBindValue(QVariant::fromValue<qint64>(id));
                    if (!q.exec()) return false;
                    *removed = q.numRowsAffected() > 0;
                    return true;
                },
            .finish =
                [&, removed](bool committed) {
                    *removed = *removed && committed;
                    done.set_value();
                }});
    done.get_future().get();
    return *removed;
}

void Store::work()
{
    {
        QSqlDatabase db;
        std::deque<Job> batch;
        for (;;) {
            bool probeNow = false;
            {
                std::unique_lock lock(m_mutex);
                const auto ready = [this] { return m_stopping || !m_jobs.empty(); };
                if (m_watching)
                    m_wake.wait_until(lock, m_nextProbe, ready);
                else
                    m_wake.wait(lock, ready);
                if (m_stopping && m_jobs.empty()) break;
                probeNow = m_watching && std::chrono::steady_clock::now() >= m_nextProbe;
                if (probeNow) m_nextProbe = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                // Consecutive writes go together; a read runs alone, in order.
                if (!probeNow && !m_jobs.empty()) {
                    const bool write = m_jobs.front().write;
                    while (!m_jobs.empty() && m_jobs.front().write == write &&
                           (batch.empty() || (write && batch.size() < kMaxBatch))) {
                        batch.push_back(std::move(m_jobs.front()));
                        m_jobs.pop_front();
                    }
                }
            }
            if (probeNow) {
                checkHealth(db);
                continue;
            }
            if (batch.empty()) continue;
            runBatch(db, batch);
            batch.clear();
        }
        db.close();
    }
    if (QSqlDatabase::contains(m_connection)) QSqlDatabase::removeDatabase(m_connection);
}

void Store::watchHealth(std::function<void(const Health&)> changed)
{
    {
        std::lock_guard lock(m_mutex);
        m_changed = std::move(changed);
        m_watching = true;
        m_nextProbe = std::chrono::steady_clock::now();
    }
    m_wake.notify_one();
}

Store::Health Store::health() const
{
    std::lock_guard lock(m_healthMutex);
    return m_health;
}

void Store::setHealth(Health h)
{
    bool changed = false;
    {
        std::lock_guard lock(m_healthMutex);
        changed = h.ok != m_health.ok;
        m_health = std::move(h);
        m_healthy.store(m_health.ok, std::memory_order_release);
    }
    if (changed && m_changed) m_changed(health());
}

QString Store::fileProblem() const
{
    if (m_postgres || m_inode == 0) return {};
    struct stat st {};
    if (::stat(QFile::encodeName(m_location).constData(), &st) != 0)
        return QStringLiteral("the database file %1 is gone; the board needs a restart once it "
                              "is back")
            .arg(m_location);
    if (std::uint64_t(st.st_dev) != m_device || std::uint64_t(st.st_ino) != m_inode)
        return QStringLiteral("the database file %1 was replaced by another; the board needs a "
                              "restart to open it")
            .arg(m_location);
    return {};
}

Store::Health Store::probe(QSqlDatabase& db)
{
    if (const QString p = fileProblem(); !p.isEmpty()) return {false, p};
    const QString name = displayName(m_location);
    if (!db.isOpen()) return {false, QStringLiteral("%1 is not open").arg(name)};
    QSqlQuery r(db);
    if (!r.exec(QStringLiteral("SELECT COUNT(*) FROM scores WHERE id = -1")) || !r.next())
        return {false, QStringLiteral("cannot read %1: %2").arg(name, oneLine(r.lastError().text()))};
    r.finish();
    // A write that changes nothing and is rolled back: enough to learn that
    // the database would take one (not read-only, not out of reach).
    if (!db.transaction())
        return {false, QStringLiteral("cannot write %1: %2").arg(name, oneLine(db.lastError().text()))};
    QSqlQuery w(db);
    const bool wrote = w.exec(QStringLiteral("DELETE FROM scores WHERE id = -1"));
    const QString why = oneLine(w.lastError().text());
    w.finish();
    db.rollback();
    if (!wrote) return {false, QStringLiteral("cannot write %1: %2").arg(name, why)};
    return {true, {}};
}

void Store::checkHealth(QSqlDatabase& db)
{
    Health h = probe(db);
    const auto now = std::chrono::steady_clock::now();
    // A lost PostgreSQL connection does not come back by itself: open it
    // again, less often the longer the server stays away.
    if (!h.ok && m_postgres && now >= m_reconnectAt) {
        db.close();
        if (db.open()) {
            h = probe(db);
            m_backoff = std::chrono::milliseconds(0);
        } else {
            m_backoff = std::clamp(m_backoff * 2, std::chrono::milliseconds(1000),
                                   std::chrono::milliseconds(5000));
            m_reconnectAt = now + m_backoff;
            h.reason = QStringLiteral("cannot reach %1: %2")
                           .arg(displayName(m_location), oneLine(db.lastError().text()));
        }
    }
    setHealth(std::move(h));
}

void Store::runBatch(QSqlDatabase& db, std::deque<Job>& batch)
{
    if (!batch.front().write) {
        batch.front().run(db);
        return;
    }
    bool committed = runWrites(db, batch);
    if (!committed && batch.size() > 1) {
        // One failed statement spoils its transaction for the rest: each
        // write gets a transaction of its own instead.
        for (Job& job : batch) {
            std::deque<Job> one;
            one.push_back(std::move(job));
            one.front().finish(runWrites(db, one));
        }
        return;
    }
    for (Job& job : batch)
        job.finish(committed);
}

bool Store::runWrites(QSqlDatabase& db, std::deque<Job>& batch)
{
    if (!db.isOpen() || !db.transaction()) return false;
    bool ok = true;
    for (Job& job : batch)
        ok = job.run(db) && ok;
    // A commit into a file that was removed or replaced would be lost.
    if (const QString p = fileProblem(); ok && !p.isEmpty()) {
        ok = false;
        setHealth({false, p});
    }
    // A failed statement is rolled back even where COMMIT would "succeed"
    // (PostgreSQL turns it into a rollback without an error).
    if (!ok || !db.commit()) {
        db.rollback();
        return false;
    }
    m_generation.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

} // namespace board
