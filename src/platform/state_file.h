// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The folder a program keeps what it learns of its player in: on Linux
// $XDG_STATE_HOME/NAME (~/.local/state/NAME when unset or not absolute), on
// Windows the user's local application data, in a page the browser's own
// storage under the same path as on Linux. Needs no application object.
QString stateFolder(const QString& programName);

// One file in that folder, replaced whole on every write, so that a crash or a
// full disk in the middle leaves the file as it was.
class StateFile {
  public:
    explicit StateFile(QString path) : m_path(std::move(path)) {}

    enum class Status { Missing, Read, Unreadable };
    struct Contents {
        Status status = Status::Missing;
        QByteArray bytes;
        QString error; // one line, for Unreadable
    };

    const QString& path() const { return m_path; }
    Contents read() const;
    // The new contents go into a file beside it, which then takes its name.
    // Returns an empty text on success, else why it failed, in one line.
    QString write(const QByteArray& bytes) const;
    // Renames the file to PATH.damaged-DATE (a number added if that is taken)
    // and says so in one line on standard error; returns the new name, empty
    // when it could not be moved.
    QString setAside(const QString& why) const;

  private:
    QString m_path;
};

} // namespace platform
