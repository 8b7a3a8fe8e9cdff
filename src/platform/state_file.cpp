// SPDX-License-Identifier: MIT
#include "platform/state_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdio>

#ifdef Q_OS_WASM
#include <emscripten.h>
#endif

namespace platform {

QString stateFolder(const QString& programName)
{
#ifdef Q_OS_WIN
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#else
    // Qt 6.4 knows no state location; the XDG rule is short enough to follow here.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/state");
#endif
    return QDir::cleanPath(base + QLatin1Char('/') + programName);
}

StateFile::Contents StateFile::read() const
{
    QFile file(m_path);
    if (!file.exists()) return {};
    if (!file.open(QIODevice::ReadOnly)) return {Status::Unreadable, {}, file.errorString()};
    Contents contents{Status::Read, file.readAll(), {}};
    if (file.error() != QFileDevice::NoError) return {Status::Unreadable, {}, file.errorString()};
    return contents;
}

QString StateFile::write(const QByteArray& bytes) const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) return QStringLiteral("cannot make the folder %1").arg(folder);
    QSaveFile file(m_path);
    // Unbuffered: Qt 6.4's commit() misses a write that fails while the buffer
    // is flushed at close (a full disk) and puts the cut file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit()) return file.errorString();
#ifdef Q_OS_WASM
    // The page's files live in memory; this copies the folder into IndexedDB,
    // where the next visit finds it (mounted by state_folder.js).
    EM_ASM(FS.syncfs(
        false, function(error) {
            if (error) console.warn('quillorn: cannot keep the state folder: ' + error);
        }););
#endif
    return {};
}

QString StateFile::setAside(const QString& why) const
{
    const QString stem =
        m_path + QStringLiteral(".damaged-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH-mm-ss"));
    QString target = stem;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = stem + QLatin1Char('-') + QString::number(n);
    const bool moved = QFile::rename(m_path, target);
    std::fprintf(stderr, "quillorn: %s %s; %s\n", qPrintable(QDir::toNativeSeparators(m_path)),
                 qPrintable(why),
                 moved ? qPrintable(QStringLiteral("set aside as %1, a new one begins")
                                        .arg(QDir::toNativeSeparators(target)))
                       : "it could not be set aside and is left as it is");
    return moved ? target : QString();
}

} // namespace platform
