// SPDX-License-Identifier: MIT
#include "running_board.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

namespace board::testing {

bool RunningBoard::start(const QString& database, const QStringList& options)
{
    m_process.setProgram(qEnvironmentVariable("QUILLORN_BOARD"));
    m_process.setArguments(QStringList{QStringLiteral("serve"), QStringLiteral("--listen"),
                                       QStringLiteral("127.0.0.1:0"), QStringLiteral("--database"),
                                       database} +
                           options);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(20'000)) return false;
    static const QRegularExpression serving(
        QStringLiteral("serving http://127\\.0\\.0\\.1:(\\d+)/"));
    const QDeadlineTimer deadline(20'000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(int(deadline.remainingTime())))
            continue;
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine());
            m_output += line;
            if (const auto m = serving.match(line); m.hasMatch()) {
                m_port = m.captured(1).toInt();
                return true;
            }
        }
    }
    return false;
}

void RunningBoard::stop()
{
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(10'000)) {
        m_process.kill();
        m_process.waitForFinished(10'000);
    }
}

void RunningBoard::kill()
{
    m_process.kill();
    m_process.waitForFinished(10'000);
}

} // namespace board::testing
