// SPDX-License-Identifier: MIT
// Prints validation codes as the game writes them, one a line, for the
// browser test and the benchmark: board_codes COUNT [--score S] [--time T]
// [--date YYYY-MM-DD] [--seed N] [--tamper] [--json]
// With --json each line is a body for POST /api/submit.
#include "code_maker.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fputs("usage: board_codes COUNT [--score S] [--time T] [--date YYYY-MM-DD] [--seed N] "
                   "[--tamper] [--json]\n",
                   stderr);
        return 2;
    }
    board::testing::Played p;
    p.date = QDate::currentDate();
    std::uint32_t seed = 1;
    bool tamper = false;
    bool json = false;
    const int count = args[1].toInt();
    for (qsizetype i = 2; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString v = i + 1 < args.size() ? args[i + 1] : QString();
        if (a == QLatin1String("--score"))
            p.score = v.toInt(), ++i;
        else if (a == QLatin1String("--time"))
            p.time = v, ++i;
        else if (a == QLatin1String("--date"))
            p.date = QDate::fromString(v, Qt::ISODate), ++i;
        else if (a == QLatin1String("--seed"))
            seed = v.toUInt(), ++i;
        else if (a == QLatin1String("--tamper"))
            tamper = true;
        else if (a == QLatin1String("--json"))
            json = true;
    }
    for (int n = 0; n < count; ++n) {
        // Scores and times vary, so the ranking has work to do, and every line is
        // a game of its own: the board takes one entry per game.
        board::testing::Played q = p;
        if (count > 1) {
            q.score = p.score + n % 97;
            const double extra = n % 1013 / 10.0 + n / (97 * 1013) / 1000.0;
            q.time = QString::number(p.time.toDouble() + extra, 'f', 3);
            while (q.time.endsWith(QLatin1Char('0')))
                q.time.chop(1);
            if (q.time.endsWith(QLatin1Char('.'))) q.time.chop(1);
        }
        QString code = board::testing::makeCode(q, seed + std::uint32_t(n));
        if (tamper) code = board::testing::tampered(code);
        const QByteArray line =
            json ? QJsonDocument(QJsonObject{{QStringLiteral("name"), QStringLiteral("p%1").arg(n)},
                                             {QStringLiteral("code"), code}})
                       .toJson(QJsonDocument::Compact)
                 : code.toUtf8();
        std::printf("%s\n", line.constData());
    }
    return 0;
}
