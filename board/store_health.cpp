// SPDX-License-Identifier: MIT
#include "board/store_health.h"

#include "board/connection.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace board {

FileIdentity::FileIdentity(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        m_device = std::uint64_t(st.st_dev);
        m_inode = std::uint64_t(st.st_ino);
    }
}

QString FileIdentity::problem(const QString& path) const
{
    if (m_inode == 0) return {};
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("the database file %1 is gone; the board needs a restart once it "
                              "is back")
            .arg(path);
    if (std::uint64_t(st.st_dev) != m_device || std::uint64_t(st.st_ino) != m_inode)
        return QStringLiteral("the database file %1 was replaced by another; the board needs a "
                              "restart to open it")
            .arg(path);
    return {};
}

Health probe(QSqlDatabase& db, const QString& location, const FileIdentity& file)
{
    if (const QString p = file.problem(location); !p.isEmpty()) return {false, p};
    const QString name = displayName(location);
    if (!db.isOpen()) return {false, QStringLiteral("%1 is not open").arg(name)};
    QSqlQuery r(db);
    if (!r.exec(QStringLiteral("SELECT COUNT(*) FROM scores WHERE id = -1")) || !r.next())
        return {false,
                QStringLiteral("cannot read %1: %2").arg(name, oneLine(r.lastError().text()))};
    r.finish();
    // A write that changes nothing and is rolled back: enough to learn that
    // the database would take one (not read-only, not out of reach).
    if (!db.transaction())
        return {false,
                QStringLiteral("cannot write %1: %2").arg(name, oneLine(db.lastError().text()))};
    QSqlQuery w(db);
    const bool wrote = w.exec(QStringLiteral("DELETE FROM scores WHERE id = -1"));
    const QString why = oneLine(w.lastError().text());
    w.finish();
    if (db.isOpen()) db.rollback();
    if (!wrote) return {false, QStringLiteral("cannot write %1: %2").arg(name, why)};
    return {true, {}};
}

Health HealthState::get() const
{
    std::lock_guard lock(m_mutex);
    return m_health;
}

void HealthState::set(Source source, Health h)
{
    bool changed = false;
    Health now;
    {
        std::lock_guard lock(m_mutex);
        m_sources[source] = std::move(h);
        Health combined;
        for (const Health& s : m_sources)
            if (!s.ok) {
                combined = s;
                break;
            }
        changed = combined.ok != m_health.ok;
        m_health = std::move(combined);
        m_healthy.store(m_health.ok, std::memory_order_release);
        now = m_health;
    }
    if (changed && m_changed) m_changed(now);
}

QString spaceProblem(const QString& path)
{
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(path).constData(), &st) != 0) return {};
    const std::uint64_t free = std::uint64_t(st.f_bavail) * std::uint64_t(st.f_frsize);
    if (free >= kLeastFreeBytes) return {};
    return QStringLiteral("no space left on the file system of %1 (%2 KiB free)")
        .arg(path)
        .arg(free / 1024);
}

} // namespace board
