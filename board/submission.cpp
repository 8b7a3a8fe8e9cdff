// SPDX-License-Identifier: MIT
#include "board/submission.h"

#include "scoring/validation_code.h"

#include <QList>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace board {

namespace {

constexpr int kMaxNameLength = 24;
constexpr int kMaxMarks = 2;

// What a consistent code holds, in the board's types.
struct CodeFacts {
    QString code; // cleaned, as stored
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
bool readCode(QStringView pasted, CodeFacts& facts, Refusal& refusal)
{
    const scoring::Decoded d = scoring::decode(pasted);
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
    facts.code = QString::fromLatin1(d.code);
    return true;
}

// What moves the cursor, turns the text around or stands for nothing.
bool forbidden(UChar32 c)
{
    switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_SURROGATE:
    case U_UNASSIGNED:
    case U_PRIVATE_USE_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR: return true;
    default: break;
    }
    return u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL) ||
           u_hasBinaryProperty(c, UCHAR_NONCHARACTER_CODE_POINT);
}

bool isMark(UChar32 c) { return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0; }

bool hasLoneSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// Why a name would not show as what it seems, or would break the page: empty
// when it shows.
QString invisibility(const QList<uint>& chars)
{
    // A name of zero-width spaces or Hangul fillers shows as a blank row, and
    // "Ad\u200Bmin" as "Admin".
    if (std::any_of(chars.begin(), chars.end(), [](uint c) {
            return u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
        }))
        return QStringLiteral("A name may not hold invisible characters such as a zero-width "
                              "space.");
    // Stacked marks spill over the rows above and below.
    int marks = 0;
    for (const uint c : chars)
        if ((marks = isMark(UChar32(c)) ? marks + 1 : 0) > kMaxMarks)
            return QStringLiteral("A name has at most %1 marks on one letter.").arg(kMaxMarks);
    if (std::none_of(chars.begin(), chars.end(),
                     [](uint c) { return u_isgraph(UChar32(c)) && !isMark(UChar32(c)); }))
        return QStringLiteral("A name needs at least one visible character.");
    return {};
}

} // namespace

QString fromFormBytes(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int32_t>(std::min<qsizetype>(bytes.size(), INT32_MAX));
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        if (c >= 0) {
            text.append(QChar::fromUcs4(char32_t(c)));
            continue;
        }
        // Each byte of an ill-formed sequence as a lone low surrogate, as
        // Python's "surrogateescape" does, rather than a U+FFFD that would pass.
        for (std::int32_t b = start; b < i; ++b)
            text.append(QChar(char16_t(0xDC00 | s[b])));
    }
    return text;
}

bool checkName(QStringView raw, QString& name, Refusal& refusal)
{
    if (hasLoneSurrogate(raw)) {
        refusal = {QStringLiteral("name-invalid"),
                   QStringLiteral("The name is not valid text: it holds a lone UTF-16 surrogate "
                                  "or bytes that are not UTF-8.")};
        return false;
    }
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
        if (forbidden(UChar32(c))) {
            refusal = {
                QStringLiteral("name-control"),
                QStringLiteral("A name holds letters, digits, blanks and punctuation only.")};
            return false;
        }
    }
    if (const QString why = invisibility(chars); !why.isEmpty()) {
        refusal = {QStringLiteral("name-invalid"), why};
        return false;
    }
    name = trimmed;
    return true;
}

Judgement judge(QStringView pastedCode, QStringView rawName, QDate today, const Limits& limits)
{
    Judgement j;
    CodeFacts facts;
    if (!readCode(pastedCode, facts, j.refusal)) return j;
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
    j.entry.code = facts.code;
    j.entry.score = facts.score;
    j.entry.timeMs = facts.timeMs;
    j.entry.timeText = facts.timeText;
    j.entry.version = facts.version;
    j.entry.played = facts.played;
    j.entry.keyboard = facts.keyboard;
    return j;
}

} // namespace board
