// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace board::testing {

// The real quillorn-board (QUILLORN_BOARD names it), serving a given database
// on a free loopback port, for as long as this object lives. Its standard
// output (the access log) and error go to files, so a busy test never fills
// a pipe that no one reads.
class RunningBoard {
  public:
    ~RunningBoard() { stop(); }
    // Waits, at most 20 s, for the line that gives the address.
    bool start(const QString& database, const QStringList& options = {});
    void stop();
    // SIGKILL: no chance to finish anything.
    void kill();
    int port() const { return m_port; }
    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() == QProcess::Running; }
    // Before start: the server's own open-files limit, soft and hard.
    void limitOpenFiles(int files) { m_openFiles = files; }
    // What it wrote so far on standard output and standard error.
    QString output() const;
    QString errors() const;
    // Resident memory in KiB, from /proc.
    qint64 residentKiB() const;

  private:
    QProcess m_process;
    QTemporaryDir m_dir;
    int m_port = 0;
    int m_openFiles = 0;
    bool m_reported = false;
};

} // namespace board::testing
