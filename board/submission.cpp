// SPDX-License-Identifier: MIT
#include "board/submission.h"

#include "scoring/validation_code.h"

#include <QList>

#include <cmath>

namespace board {

namespace {

constexpr int kMaxNameLength = 24;

// What a consistent code holds, in the board's types.
struct CodeFacts {
    int score = 0;
    std::int64_t timeMs = 0;
    QString timeText;
    QString version;
    QDate played;
    int keyboard = 0;
};

// "###0.###" in whole milliseconds, exact where the double is not.
std::int64_t milliseconds(const QString& timeText)
{
    const qsizetype point = timeText.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? timeText : timeText.left(point);
    const QString fraction = point < 0 ? QString() : timeText.mid(point + 1);
    return whole.toLongLong() * 1000 + fraction.leftJustified(3, QLatin1Char('0')).left(3).toInt();
}

// The shared reading of a code: consistent means this game could have written it.
bool readCode(const QString& code, CodeFacts& facts, Refusal& refusal)
{
    const scoring::Decoded d = scoring::decode(QStringView(code));
    if (!d.ok()) {
        const QString why = d.verdict == scoring::Verdict::Malformed
                                ? QStringLiteral("This is not a validation code: %1.")
                                : QStringLiteral("No game of Quillorn wrote this code: %1.");
        refusal = {QString(scoring::slug(d.refusal)), why.arg(d.reason)};
        return false;
    }
    const scoring::Record& r = d.record;
    facts.score = r.score;
    facts.timeText = r.timeText;
    facts.timeMs = milliseconds(r.timeText);
    facts.version = r.version;
    facts.played = r.played;
    facts.keyboard = r.keyboardShare;
    return true;
}

bool forbidden(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        break;
    }
    // Embeddings, overrides and isolates turn the rest of a page's line around.
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
           c == 0x200F || c == 0x061C || QChar::isNonCharacter(c);
}

} // namespace

QString cleanCode(QStringView pasted)
{
    QString code;
    code.reserve(pasted.size());
    for (QStringView line : pasted.split(QLatin1Char('\n'))) {
        // Mail quoting, any depth: "> ", ">>", "> > ".
        while (!line.isEmpty() && (line.front() == QLatin1Char('>') || line.front().isSpace()))
            line = line.mid(1);
        // A quoted-printable soft break: "=" at the end of a wrapped line.
        line = line.trimmed();
        if (line.endsWith(QLatin1Char('='))) line.chop(1);
        for (const QChar c : line)
            if (!c.isSpace()) code.append(c);
    }
    return code;
}

bool checkName(QStringView raw, QString& name, Refusal& refusal)
{
    const QString trimmed = raw.trimmed().toString().normalized(QString::NormalizationForm_C);
    const QList<uint> chars = trimmed.toUcs4();
    if (chars.isEmpty()) {
        refusal = {QStringLiteral("name-missing"), QStringLiteral("Please give a name to show.")};
        return false;
    }
    if (chars.size() > kMaxNameLength) {
        refusal = {QStringLiteral("name-too-long"),
                   QStringLiteral("A name has at most %1 characters.").arg(kMaxNameLength)};
        return false;
    }
    for (const uint c : chars) {
        if (forbidden(c)) {
            refusal = {
                QStringLiteral("name-control"),
                QStringLiteral("A name holds letters, digits, blanks and punctuation only.")};
            return false;
        }
    }
    name = trimmed;
    return true;
}

Judgement judge(QStringView pastedCode, QStringView rawName, QDate today, const Limits& limits)
{
    Judgement j;
    const QString code = cleanCode(pastedCode);
    CodeFacts facts;
    if (!readCode(code, facts, j.refusal)) return j;
    if (facts.played > today.addDays(limits.slackDays)) {
        j.refusal = {QStringLiteral("future-date"),
                     QStringLiteral("This code is dated %1, after today.")
                         .arg(facts.played.toString(Qt::ISODate))};
        return j;
    }
    // Compared in milliseconds, so a floor of 0.25 s at 100 rounds is exactly 25 s.
    const double floorMs = std::ceil(limits.minSecondsPerRound * 1000.0 * facts.score - 1e-6);
    if (static_cast<double>(facts.timeMs) < floorMs) {
        j.refusal = {QStringLiteral("too-fast"),
                     QStringLiteral("%1 rounds in %2 seconds is faster than a person can play.")
                         .arg(QString::number(facts.score), facts.timeText)};
        return j;
    }
    QString name;
    if (!checkName(rawName, name, j.refusal)) return j;
    j.accepted = true;
    j.entry.name = name;
    j.entry.code = code;
    j.entry.score = facts.score;
    j.entry.timeMs = facts.timeMs;
    j.entry.timeText = facts.timeText;
    j.entry.version = facts.version;
    j.entry.played = facts.played;
    j.entry.keyboard = facts.keyboard;
    return j;
}

} // namespace board
