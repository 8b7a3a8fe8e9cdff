// SPDX-License-Identifier: MIT
#include "running_board.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <sys/resource.h>

#include <cstdio>

namespace board::testing {

namespace {

// Runs the server as a child process and learns about it through files. The server is told to
// listen on port 0, so start polls its output file for the line that names the real port. stop
// ends the process and passes on its error text, while kill ends it at once and prints nothing.
// output, errors and residentKiB all read through readFile, which gives an empty string when a
// file cannot be opened.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

bool RunningBoard::start(const QString& database, const QStringList& options)
{
    m_process.setProgram(qEnvironmentVariable("QUILLORN_BOARD"));
    m_process.setArguments(QStringList{QStringLiteral("serve"), QStringLiteral("--listen"),
                                       QStringLiteral("127.0.0.1:0"), QStringLiteral("--database"),
                                       database} +
                           options);
    m_process.setStandardOutputFile(m_dir.filePath(QStringLiteral("out")));
    m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("err")));
    if (m_openFiles > 0) {
        const int files = m_openFiles;
        // Runs in the child before the server program is loaded, so the test's own limit stays as
        // it was.
        m_process.setChildProcessModifier([files] {
            const rlimit limit{rlim_t(files), rlim_t(files)};
            setrlimit(RLIMIT_NOFILE, &limit);
        });
    }
    m_process.start();
    if (!m_process.waitForStarted(20'000)) return false;
    static const QRegularExpression serving(
        QStringLiteral("serving http://127\\.0\\.0\\.1:(\\d+)/"));
    const QDeadlineTimer deadline(20'000);
    while (!deadline.hasExpired()) {
        if (const auto m = serving.match(output()); m.hasMatch()) {
            m_port = m.captured(1).toInt();
            return true;
        }
        // Doubles as the 20 ms pause between polls and ends the loop early when the server has
        // already exited.
        if (m_process.waitForFinished(20)) break;
    }
    std::fprintf(stderr, "the board did not start:\n%s%s", qPrintable(output()),
                 qPrintable(errors()));
    return false;
}

QString RunningBoard::output() const { return readFile(m_dir.filePath(QStringLiteral("out"))); }

QString RunningBoard::errors() const { return readFile(m_dir.filePath(QStringLiteral("err"))); }

qint64 RunningBoard::residentKiB() const
{
    static const QRegularExpression rss(QStringLiteral("VmRSS:\\s+(\\d+) kB"));
    const auto m = rss.match(readFile(QStringLiteral("/proc/%1/status").arg(pid())));
    // Gives -1 when the status file has no such line, for example once the process is gone.
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

void RunningBoard::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        // Asks the server to end and allows it 10 s before killing it.
        m_process.terminate();
        if (!m_process.waitForFinished(10'000)) {
            m_process.kill();
            m_process.waitForFinished(10'000);
        }
    }
    // What it said on standard error stays with the test's own output, once.
    if (const QString e = errors(); !e.isEmpty() && !m_reported) {
        std::fprintf(stderr, "%s", qPrintable(e));
        // The destructor calls stop again, so without this flag an explicit stop would lead to the
        // same text twice.
        m_reported = true;
    }
}

void RunningBoard::kill()
{
    m_process.kill();
    m_process.waitForFinished(10'000);
}

} // namespace board::testing
