// SPDX-License-Identifier: MIT
#pragma once

#include "scoring/code_writer.h"
#include "scoring/validation_code.h"

#include <QByteArray>
#include <QString>

// What every answer of the code reader must satisfy, whatever its input: a refusal
// is one printable line with its own slug, and a code read as consistent is exactly
// the code the game's writer makes from the values read. Empty when sound, else
// what is wrong. Shared by the tests and the fuzzer.
namespace testing {

// What cleaning may drop from a code the game wrote: blanks, quoting and soft breaks;
// and what it may change: the case of its hexadecimal digits.
inline QByteArray asWritten(QByteArrayView code)
{
    QByteArray out;
    for (char c : code)
        if (!QByteArrayView(" \t\r\n\v\f>=").contains(c))
            out.append(c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c);
    return out;
}

// The drawing rule of the random digits, written out once more.
inline bool paddingAsDrawn(QByteArrayView w)
{
    const qsizetype n = w.size();
    if (n < 15) return false;
    const QByteArrayView lead = w.first(6), trail = w.last(9);
    for (QByteArrayView part : {lead, trail})
        for (qsizetype i = 0; i < part.size(); ++i)
            if (part[i] < '0' || part[i] > '9' || (i > 0 && part[i] == part[i - 1])) return false;
    return lead[5] != '0' && trail[0] != lead[0];
}

inline QString codeOracle(QByteArrayView input, const scoring::Decoded& d)
{
    for (QChar c : d.reason)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7F)
            return QStringLiteral("the reason is not printable ASCII");
    if (d.reason.contains(QLatin1Char('\n')) || d.reason.isEmpty() != d.ok())
        return QStringLiteral("not one reason line exactly when refused");
    if (scoring::slug(d.refusal).isEmpty() != d.ok() || scoring::verdictOf(d.refusal) != d.verdict)
        return QStringLiteral("the refusal, its slug and the verdict disagree");
    const scoring::Record& r = d.record;
    if (!d.ok())
        return r.score == 0 && r.totalTime == 0 && r.timeText.isEmpty() && !r.played.isValid()
                   ? QString()
                   : QStringLiteral("a refused code still gives values");

    if (r.score < scoring::kMinScore || r.version != QLatin1StringView(scoring::kVersion) ||
        !r.played.isValid() || r.keyboardShare < 0 || r.keyboardShare > 100 || !(r.totalTime > 0) ||
        r.totalTime > scoring::allowedTotalTime(r.score) ||
        r.timeText != scoring::timeText(r.totalTime))
        return QStringLiteral("a consistent code with values the game cannot have");
    if (!paddingAsDrawn(d.reading.working))
        return QStringLiteral("a consistent code with digits the drawing rule cannot give");
    const QString date =
        QStringLiteral("%1/%2/%3").arg(r.played.month()).arg(r.played.day()).arg(r.played.year());
    const scoring::WrittenCode again =
        scoring::writeCode({.score = r.score,
                            .totalTime = r.totalTime,
                            .version = r.version,
                            .date = date,
                            .keyboardShare = r.keyboardShare},
                           scoring::Padding{d.reading.working.first(6), d.reading.working.last(9)});
    if (again.text.toLatin1() != asWritten(input) || again.text.toLatin1() != d.code)
        return QStringLiteral("the writer makes another code of the values read: ") + again.text;
    return {};
}

} // namespace testing
