// SPDX-License-Identifier: MIT
#include "board/submission.h"

#include "scoring/validation_code.h"

#include <QList>
#include <QStringList>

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

// "###0.###" in whole milliseconds; false for anything else or beyond reason.
bool parseTime(const QString& text, std::int64_t& ms)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() > 2 || parts[0].isEmpty() || parts[0].size() > 12)
        return false;
    bool ok = false;
    const qint64 whole = parts[0].toLongLong(&ok);
    if (!ok)
        return false;
    QString fraction = parts.size() == 2 ? parts[1] : QString();
    if (fraction.size() > 3)
        return false;
    fraction = fraction.leftJustified(3, QLatin1Char('0'));
    const int thousandths = fraction.toInt(&ok);
    if (!ok)
        return false;
    ms = whole * 1000 + thousandths;
    return true;
}

QDate parseDate(const QString& text)
{
    static const char* const formats[] = {"M/d/yyyy", "yyyy-MM-dd", "d.M.yyyy", "M/d/yy"};
    for (const char* format : formats) {
        QDate date = QDate::fromString(text, QString::fromLatin1(format));
        if (date.isValid()) {
            if (date.year() < 100)
                date = date.addYears(2000 - 1900);
            return date;
        }
    }
    return {};
}

bool readCode(const QString& code, CodeFacts& facts, Refusal& refusal)
{
    const scoring::Decoded d = scoring::decode(QStringView(code));
    if (d.verdict == scoring::Verdict::Malformed) {
        refusal = {QStringLiteral("malformed-code"),
                   QStringLiteral("This is not a validation code: %1.").arg(d.reason)};
        return false;
    }
    if (!d.ok()) {
        refusal = {QStringLiteral("tampered-code"),
                   QStringLiteral("This code has been changed: %1.").arg(d.reason)};
        return false;
    }
    const auto& f = d.reading.fields;
    bool scoreOk = false;
    facts.score = f.score.toInt(&scoreOk);
    facts.played = parseDate(f.date);
    facts.timeText = f.time;
    facts.version = f.version;
    facts.keyboard = f.share.chopped(1).toInt();
    if (!scoreOk || !parseTime(f.time, facts.timeMs) || !facts.played.isValid()) {
        refusal = {QStringLiteral("malformed-code"),
                   QStringLiteral("This code holds a score, time or date the game cannot write.")};
        return false;
    }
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
        for (const QChar c : line)
            if (!c.isSpace())
                code.append(c);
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
            refusal = {QStringLiteral("name-control"),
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
    if (!readCode(code, facts, j.refusal))
        return j;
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
    if (!checkName(rawName, name, j.refusal))
        return j;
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
