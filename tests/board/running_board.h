// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace board::testing {

// The real quillorn-board (QUILLORN_BOARD names it), serving a given database
// on a free loopback port, for as long as this object lives.
class RunningBoard {
  public:
    ~RunningBoard() { stop(); }
    // Waits, at most 20 s, for the line that gives the address.
    bool start(const QString& database, const QStringList& options = {});
    void stop();
    // SIGKILL: no chance to finish anything.
    void kill();
    int port() const { return m_port; }
    QString output() const { return m_output; }

  private:
    QProcess m_process;
    int m_port = 0;
    QString m_output;
};

} // namespace board::testing
