// SPDX-License-Identifier: MIT
#include "board/schema.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <cstdio>

namespace board::schema {

namespace {

bool exec(QSqlDatabase& db, const QString& sql, QString& error)
{
    QSqlQuery q(db);
    if (q.exec(sql)) return true;
    error = q.lastError().text();
    return false;
}

bool execAll(QSqlDatabase& db, const QStringList& statements, QString& error)
{
    for (const QString& sql : statements)
        if (!exec(db, sql, error)) return false;
    return true;
}

// Version 1, as the first board made it.
QStringList createStatements(bool postgres)
{
    const QString id = postgres ? QStringLiteral("BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY")
                                : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    return {
        QStringLiteral("CREATE TABLE scores ("
                       " id %1,"
                       " code TEXT NOT NULL UNIQUE,"
                       " name TEXT NOT NULL,"
                       " score INTEGER NOT NULL,"
                       " time_ms BIGINT NOT NULL,"
                       " time_text TEXT NOT NULL,"
                       " version TEXT NOT NULL,"
                       " played TEXT NOT NULL,"
                       " keyboard INTEGER NOT NULL,"
                       " received TEXT NOT NULL)")
            .arg(id),
        // The ranking order, so that both the page and a rank are index walks.
        QStringLiteral("CREATE INDEX scores_rank ON scores (score DESC, time_ms ASC, id ASC)"),
        QStringLiteral("INSERT INTO schema_version (version) VALUES (1)"),
    };
}

// Counts kept as entries come and go, by triggers so that every writer keeps
// them, whatever program it is: per score, and per score and whole second.
// A rank or a page deep down is then a sum over a few hundred rows and a
// short walk of the index, not a count of everything above it. `changes`
// only grows, so its sum tells a reader that something was committed.
QStringList countStatements(bool postgres)
{
    QStringList sql = {
        QStringLiteral("CREATE TABLE score_totals (score INTEGER PRIMARY KEY,"
                       " n BIGINT NOT NULL, changes BIGINT NOT NULL)"),
        QStringLiteral("CREATE TABLE score_seconds (score INTEGER NOT NULL,"
                       " second BIGINT NOT NULL, n BIGINT NOT NULL, PRIMARY KEY (score, second))%1")
            .arg(postgres ? QString() : QStringLiteral(" WITHOUT ROWID")),
    };
    if (postgres) {
        // One function for the three events; rows are locked totals first,
        // then seconds, in the same order by every writer.
        sql << QStringLiteral(
            "CREATE FUNCTION scores_counted() RETURNS trigger LANGUAGE plpgsql AS $$\n"
            "BEGIN\n"
            "  IF TG_OP IN ('DELETE', 'UPDATE') THEN\n"
            "    UPDATE score_totals SET n = n - 1, changes = changes + 1 WHERE score = "
            "OLD.score;\n"
            "    UPDATE score_seconds SET n = n - 1\n"
            "      WHERE score = OLD.score AND second = OLD.time_ms / 1000;\n"
            "  END IF;\n"
            "  IF TG_OP IN ('INSERT', 'UPDATE') THEN\n"
            "    INSERT INTO score_totals AS t VALUES (NEW.score, 1, 1)\n"
            "      ON CONFLICT (score) DO UPDATE SET n = t.n + 1, changes = t.changes + 1;\n"
            "    INSERT INTO score_seconds AS s VALUES (NEW.score, NEW.time_ms / 1000, 1)\n"
            "      ON CONFLICT (score, second) DO UPDATE SET n = s.n + 1;\n"
            "  END IF;\n"
            "  RETURN NULL;\n"
            "END $$");
        sql << QStringLiteral("CREATE TRIGGER scores_counted AFTER INSERT OR DELETE"
                              " OR UPDATE OF score, time_ms ON scores"
                              " FOR EACH ROW EXECUTE FUNCTION scores_counted()");
    } else {
        const QString remove = QStringLiteral(
            "UPDATE score_totals SET n = n - 1, changes = changes + 1 WHERE score = OLD.score;"
            " UPDATE score_seconds SET n = n - 1"
            " WHERE score = OLD.score AND second = OLD.time_ms / 1000;");
        const QString insert =
            QStringLiteral("INSERT INTO score_totals VALUES (NEW.score, 1, 1)"
                           " ON CONFLICT (score) DO UPDATE SET n = n + 1, changes = changes + 1;"
                           " INSERT INTO score_seconds VALUES (NEW.score, NEW.time_ms / 1000, 1)"
                           " ON CONFLICT (score, second) DO UPDATE SET n = n + 1;");
        sql << QStringLiteral("CREATE TRIGGER scores_added AFTER INSERT ON scores BEGIN %1 END")
                   .arg(insert)
            << QStringLiteral("CREATE TRIGGER scores_removed AFTER DELETE ON scores BEGIN %1 END")
                   .arg(remove)
            << QStringLiteral("CREATE TRIGGER scores_changed AFTER UPDATE OF score, time_ms"
                              " ON scores BEGIN %1 %2 END")
                   .arg(remove, insert);
    }
    // What was there before the triggers.
    sql << QStringLiteral("INSERT INTO score_totals SELECT score, COUNT(*), COUNT(*)"
                          " FROM scores GROUP BY score")
        << QStringLiteral("INSERT INTO score_seconds SELECT score, time_ms / 1000, COUNT(*)"
                          " FROM scores GROUP BY score, time_ms / 1000")
        << QStringLiteral("INSERT INTO schema_version (version) VALUES (2)");
    return sql;
}

// Every entry after the first of its game, with the first's id.
const QString kCopies =
    QStringLiteral("SELECT id, name, code, first FROM ("
                   " SELECT id, name, code,"
                   " MIN(id) OVER (PARTITION BY score, time_ms, version, played, keyboard) AS first"
                   " FROM scores) games WHERE id <> first");

// Version 3: one game, one entry. Before it a game got in once per padding of
// its code; the first copy of each game stays, the operator is told which
// others go, and the game becomes the key: the record a code scrambles, whose
// time text is canonical ("###0.###"), so its milliseconds stand for it.
// SQLite keeps the code's UNIQUE of version 1, which it drops only with its
// table (and the table's triggers); it is redundant, not wrong.
bool oneEntryPerGame(QSqlDatabase& db, bool postgres, QStringList& notes, QString& error)
{
    QSqlQuery copies(db);
    copies.setForwardOnly(true);
    if (!copies.exec(kCopies + QStringLiteral(" ORDER BY id"))) {
        error = copies.lastError().text();
        return false;
    }
    while (copies.next())
        notes << QStringLiteral("schema 3: removed #%1 (%2, %3): the same game as #%4")
                     .arg(copies.value(0).toString(), copies.value(1).toString(),
                          copies.value(2).toString(), copies.value(3).toString());
    copies.finish();
    QStringList sql = {
        QStringLiteral("DELETE FROM scores WHERE id IN (SELECT id FROM (%1) c)").arg(kCopies),
        QStringLiteral("CREATE UNIQUE INDEX scores_game"
                       " ON scores (score, time_ms, version, played, keyboard)"),
    };
    if (postgres) sql << QStringLiteral("ALTER TABLE scores DROP CONSTRAINT scores_code_key");
    sql << QStringLiteral("INSERT INTO schema_version (version) VALUES (3)");
    return execAll(db, sql, error);
}

// Version 4: the ranking index holds every column of an entry, so that a page
// is read from the index alone, in order, and not from one table row here
// and another there (a deep page of scores.json took twice as long so).
// PostgreSQL carries the columns beside the key, SQLite has only keys.
QStringList coveringRankStatements(bool postgres)
{
    const QString columns =
        QStringLiteral("id, name, code, time_text, version, played, keyboard, received");
    return {
        QStringLiteral("DROP INDEX scores_rank"),
        postgres
            ? QStringLiteral("CREATE INDEX scores_rank ON scores (score DESC, time_ms ASC,"
                             " id ASC) INCLUDE (name, code, time_text, version, played,"
                             " keyboard, received)")
            : QStringLiteral("CREATE INDEX scores_rank ON scores (score DESC, time_ms ASC, %1)")
                  .arg(columns),
        QStringLiteral("INSERT INTO schema_version (version) VALUES (4)"),
    };
}

// SQLite's plain BEGIN takes its write lock late, so two boards starting on one
// file could both read version 1; IMMEDIATE takes it at once. PostgreSQL's
// equivalent is the advisory lock below.
bool begin(QSqlDatabase& db, bool postgres, QString& error)
{
    if (postgres ? db.transaction() : exec(db, QStringLiteral("BEGIN IMMEDIATE"), error))
        return true;
    if (error.isEmpty()) error = db.lastError().text();
    return false;
}

} // namespace

void reportToStandardError(const QString& line)
{
    std::fprintf(stderr, "quillorn-board: %s\n", line.toUtf8().constData());
}

bool prepare(QSqlDatabase& db, QString& error, const Report& report)
{
    const bool postgres = db.driverName() == QLatin1String("QPSQL");
    // "already exists, skipping" is no news on every start.
    if (postgres) QSqlQuery(db).exec(QStringLiteral("SET client_min_messages TO WARNING"));
    if (!begin(db, postgres, error)) return false;
    // Boards starting together on one database create or migrate it once, one
    // after the other; the lock is the transaction's, whatever tables exist.
    bool ok =
        !postgres ||
        exec(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('quillorn-board schema'))"),
             error);
    ok =
        ok &&
        exec(db,
             QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"),
             error);
    int version = 0;
    if (ok) {
        QSqlQuery q(db);
        ok = q.exec(QStringLiteral("SELECT MAX(version) FROM schema_version"));
        if (!ok)
            error = q.lastError().text();
        else if (q.next())
            version = q.value(0).toInt();
    }
    if (ok && version > kVersion) {
        error = QStringLiteral("the database is of schema version %1, newer than this board's %2")
                    .arg(version)
                    .arg(kVersion);
        ok = false;
    }
    // Each step takes a database from the version before it to its own; a new
    // one goes through them all.
    QStringList notes;
    for (int step = version; ok && step < kVersion; ++step) {
        switch (step) {
        case 0: ok = execAll(db, createStatements(postgres), error); break;
        case 1: ok = execAll(db, countStatements(postgres), error); break;
        case 2: ok = oneEntryPerGame(db, postgres, notes, error); break;
        case 3: ok = execAll(db, coveringRankStatements(postgres), error); break;
        }
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        error = db.lastError().text();
        db.rollback();
        return false;
    }
    // Told only once it has happened.
    for (const QString& line : notes)
        report(line);
    if (!notes.isEmpty())
        report(QStringLiteral("schema 3: %1 copies removed; the first entry of each game is kept")
                   .arg(notes.size()));
    return true;
}

} // namespace board::schema
