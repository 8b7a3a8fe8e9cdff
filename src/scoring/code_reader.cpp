// SPDX-License-Identifier: MIT
// Reading a validation code back, and judging whether this game could have written it.
#include "scoring/schedule.h"
#include "scoring/validation_code.h"

#include <QList>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace scoring {

namespace {

// The shortest plain text with five fields: "0 0 v d 0%".
constexpr int kMinPlainLength = 10;
constexpr int kMinWorkingLength = kLeadingDigits + kMinPlainLength + kTrailingDigits;

struct Refused {
    Refusal refusal = Refusal::None;
    QString detail; // a message of its own, where the standard one says too little
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isDigits(QByteArrayView s) { return !s.isEmpty() && std::all_of(s.begin(), s.end(), isDigit); }

// A whole number as the game writes one: digits, no sign, no leading zero.
bool isWhole(QByteArrayView s) { return isDigits(s) && (s.size() == 1 || s[0] != '0'); }

// A whole number of at most maxDigits digits, not above max.
bool wholeAtMost(QByteArrayView s, qsizetype maxDigits, long long max)
{
    return isWhole(s) && s.size() <= maxDigits && s.toLongLong() <= max;
}

// "###0.###" as the game writes it: a whole number, then a point and one to three
// digits, the last not 0 (the pattern drops trailing zeros and a bare point).
bool isTimeText(QByteArrayView s)
{
    const qsizetype point = s.indexOf('.');
    if (point < 0) return isWhole(s);
    const QByteArrayView fraction = s.sliced(point + 1);
    return isWhole(s.first(point)) && isDigits(fraction) && fraction.size() <= 3 &&
           fraction.back() != '0';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// What the game can write: no control characters, which a tampered code could
// otherwise smuggle onto the keeper's terminal.
bool printable(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 0x20 && u < 0x7F) || u >= 0xA0;
}

// m/d/yyyy in ASCII digits, month and day without a leading zero: 2/14/2000.
Refusal readDate(QByteArrayView s, QDate& date)
{
    const qsizetype slash1 = s.indexOf('/');
    const qsizetype slash2 = slash1 < 0 ? -1 : s.indexOf('/', slash1 + 1);
    if (slash2 < 0) return Refusal::DateForm;
    const QByteArrayView month = s.first(slash1);
    const QByteArrayView day = s.sliced(slash1 + 1, slash2 - slash1 - 1);
    const QByteArrayView year = s.sliced(slash2 + 1);
    if (!wholeAtMost(month, 2, 99) || !wholeAtMost(day, 2, 99) || year.size() != 4 ||
        !isWhole(year))
        return Refusal::DateForm;
    date = QDate(year.toInt(), month.toInt(), day.toInt());
    return date.isValid() ? Refusal::None : Refusal::NoSuchDate;
}

// Six leading and nine trailing digits as the drawing rule leaves them.
Refusal checkPadding(QByteArrayView w)
{
    const qsizetype length = w.size();
    const qsizetype trail = length - kTrailingDigits;
    for (qsizetype i = 0; i < length; ++i) {
        const bool random = i < kLeadingDigits || i >= trail;
        if (random && !isDigit(w[i])) return Refusal::PaddingNotDigits;
    }
    for (qsizetype i = 0; i + 1 < kLeadingDigits; ++i)
        if (w[i] == w[i + 1]) return Refusal::LeadingRepeat;
    for (qsizetype i = trail; i + 1 < length; ++i)
        if (w[i] == w[i + 1]) return Refusal::TrailingRepeat;
    if (w[kLeadingDigits - 1] == '0') return Refusal::FirstDigitZero;
    if (w[trail] == w[0]) return Refusal::TrailingRepeatsLeading;
    return Refusal::None;
}

// clang-format off
constexpr std::pair<char, const char*> kPunctuationNames[] = {
    {'!', "the exclamation mark"}, {'"', "the double quote"}, {'#', "the number sign"},
    {'$', "the dollar sign"}, {'%', "the per cent sign"}, {'&', "the ampersand"},
    {'\'', "the apostrophe"}, {'(', "the opening parenthesis"}, {')', "the closing parenthesis"},
    {'*', "the asterisk"}, {'+', "the plus sign"}, {',', "the comma"}, {'-', "the hyphen"},
    {'.', "the full stop"}, {'/', "the slash"}, {':', "the colon"}, {';', "the semicolon"},
    {'<', "the less-than sign"}, {'=', "the equals sign"}, {'>', "the greater-than sign"},
    {'?', "the question mark"}, {'@', "the at sign"}, {'[', "the opening bracket"},
    {'\\', "the backslash"}, {']', "the closing bracket"}, {'^', "the caret"},
    {'_', "the underscore"}, {'`', "the grave accent"}, {'{', "the opening brace"},
    {'|', "the vertical bar"}, {'}', "the closing brace"}, {'~', "the tilde"},
};
// clang-format on

// The first character of `s` (UTF-8) as a person reads it: "the letter g", "the
// comma", "the character U+00E9". Printable ASCII, as every reason is.
QString spokenCharacter(QByteArrayView s)
{
    const QList<uint> chars = QString::fromUtf8(s.first(std::min<qsizetype>(s.size(), 4))).toUcs4();
    const uint c = chars.isEmpty() ? 0xFFFD : chars.front();
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return QStringLiteral("the letter %1").arg(QChar(char16_t(c)));
    for (const auto& [mark, name] : kPunctuationNames)
        if (c == static_cast<uint>(mark)) return QString::fromLatin1(name);
    const QString code = QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return (c < 0x20 || c == 0x7F ? QStringLiteral("the control character U+")
                                  : QStringLiteral("the character U+")) +
           code;
}

// Splits the code at its two "x" and unscrambles the bytes of its hexadecimal part.
Refused readCode(const QByteArray& code, Reading& r)
{
    if (code.isEmpty()) return {Refusal::Empty};
    const qsizetype xs = code.count('x');
    if (xs != 2)
        return {Refusal::Separators,
                QStringLiteral("expected two \"x\" separators, found %1").arg(xs)};
    const qsizetype x1 = code.indexOf('x');
    const qsizetype x2 = code.indexOf('x', x1 + 1);
    r.clearScore = code.left(x1);
    r.clearTime = code.mid(x1 + 1, x2 - x1 - 1);
    const QByteArrayView hex = QByteArrayView(code).sliced(x2 + 1);
    if (!wholeAtMost(r.clearScore, 10, std::numeric_limits<std::int32_t>::max()))
        return {Refusal::ClearScoreForm};
    if (!isTimeText(r.clearTime)) return {Refusal::ClearTimeForm};
    if (hex.isEmpty()) return {Refusal::NoRecord};
    // Everything before the first character refused is ASCII, so its place counts
    // characters as a person does.
    for (qsizetype i = 0; i < hex.size(); ++i)
        if (hexValue(hex[i]) < 0)
            return {Refusal::HexDigit,
                    QStringLiteral("%1 at place %2 of the hexadecimal part is not 0-9 or A-F")
                        .arg(spokenCharacter(hex.sliced(i)))
                        .arg(i + 1)};
    if (hex.size() % 2 != 0) return {Refusal::OddLength};
    const qsizetype length = hex.size() / 2;
    if (length < kMinWorkingLength || length > kMaxWorkingLength)
        return {Refusal::Length, QStringLiteral("%1 bytes, where a code holds %2 to %3")
                                     .arg(length)
                                     .arg(kMinWorkingLength)
                                     .arg(kMaxWorkingLength)};

    std::array<std::uint8_t, kMaxWorkingLength> bytes{};
    const std::span<std::uint8_t> working(bytes.data(), static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < working.size(); ++i) {
        const auto at = static_cast<qsizetype>(2 * i);
        working[i] = static_cast<std::uint8_t>(hexValue(hex[at]) * 16 + hexValue(hex[at + 1]));
    }
    unscramble(working);
    r.working = QByteArray(reinterpret_cast<const char*>(working.data()), length);
    return {};
}

// The rules a working text of the game obeys, and the values it records.
Refused checkRecord(Reading& r, Record& record)
{
    const QByteArrayView w = r.working;
    if (const Refusal padding = checkPadding(w); padding != Refusal::None) return {padding};
    const QByteArrayView plain =
        w.sliced(kLeadingDigits, w.size() - kLeadingDigits - kTrailingDigits);
    if (!std::all_of(plain.begin(), plain.end(), printable)) return {Refusal::ControlCharacter};

    // Score, time and version from the front and the share from the back; what lies
    // between is the date, blanks and all, so that a wrong date reads back whole.
    const qsizetype s1 = plain.indexOf(' ');
    const qsizetype s2 = s1 < 0 ? -1 : plain.indexOf(' ', s1 + 1);
    const qsizetype s3 = s2 < 0 ? -1 : plain.indexOf(' ', s2 + 1);
    const qsizetype s4 = plain.lastIndexOf(' ');
    if (s3 < 0 || s4 <= s3) return {Refusal::Fields};
    const QByteArrayView score = plain.first(s1);
    const QByteArrayView time = plain.sliced(s1 + 1, s2 - s1 - 1);
    const QByteArrayView version = plain.sliced(s2 + 1, s3 - s2 - 1);
    const QByteArrayView date = plain.sliced(s3 + 1, s4 - s3 - 1);
    const QByteArrayView share = plain.sliced(s4 + 1);
    r.fields = {QString::fromLatin1(score), QString::fromLatin1(time), QString::fromLatin1(version),
                QString::fromLatin1(date), QString::fromLatin1(share)};
    if (score.isEmpty() || time.isEmpty() || version.isEmpty() || date.isEmpty() || share.isEmpty())
        return {Refusal::Fields};
    if (!isWhole(score)) return {Refusal::RecordScoreForm};
    if (!isTimeText(time)) return {Refusal::RecordTimeForm};
    if (r.clearScore != score) return {Refusal::ScoreMismatch};
    if (r.clearTime != time) return {Refusal::TimeMismatch};
    if (version != QByteArrayView(kVersion)) return {Refusal::Version};
    if (const Refusal bad = readDate(date, record.played); bad != Refusal::None) return {bad};
    if (!share.endsWith('%') || !wholeAtMost(share.chopped(1), 3, 100)) return {Refusal::ShareForm};

    // The clear score has been read within 32 bits, and the record's equals it.
    record.score = score.toInt();
    record.totalTime = time.toDouble();
    if (record.score < kMinScore) return {Refusal::ScoreTooLow};
    if (!(record.totalTime > 0)) return {Refusal::TimeNotPositive};
    if (record.totalTime > allowedTotalTime(record.score))
        return {Refusal::TooSlow,
                QStringLiteral("%1 seconds is longer than %2 rounds can take (at most %3)")
                    .arg(r.fields.time)
                    .arg(record.score)
                    .arg(allowedTotalTime(record.score), 0, 'f', 3)};
    record.timeText = r.fields.time;
    record.version = r.fields.version;
    record.keyboardShare = share.chopped(1).toInt();
    return {};
}

// Each refusal's slug, what a program that reads the keeper's answer or stores a
// refusal keys on, and its message, in the order of the enum.
struct RefusalText {
    Refusal refusal;
    const char* slug;
    const char* message; // %1 is the lowest score with a code
};
// clang-format off
constexpr RefusalText kRefusalTexts[] = {
    {Refusal::None, "", ""},
    {Refusal::Empty, "empty", "no code given"},
    {Refusal::Separators, "bad-separators", "not two \"x\" separators"},
    {Refusal::ClearScoreForm, "bad-clear-score",
     "the score before the first \"x\" is not a whole number as the game writes it"},
    {Refusal::ClearTimeForm, "bad-clear-time",
     "the time between the two \"x\" is not a time as the game writes it"},
    {Refusal::NoRecord, "no-record", "no hexadecimal digits after the second \"x\""},
    {Refusal::HexDigit, "bad-hex-digit", "a character of the hexadecimal part is not 0-9 or A-F"},
    {Refusal::OddLength, "odd-hex-length", "an odd number of hexadecimal digits"},
    {Refusal::Length, "bad-length", "the record is too short or too long for a code"},
    {Refusal::PaddingNotDigits, "padding-not-digits", "the random digits are not all digits"},
    {Refusal::LeadingRepeat, "leading-digits-repeat", "two neighbouring leading digits are equal"},
    {Refusal::TrailingRepeat, "trailing-digits-repeat",
     "two neighbouring trailing digits are equal"},
    {Refusal::FirstDigitZero, "first-digit-zero", "the first digit drawn is 0"},
    {Refusal::TrailingRepeatsLeading, "trailing-repeats-leading",
     "the first trailing digit equals the last leading one"},
    {Refusal::ControlCharacter, "control-character", "the record holds a control character"},
    {Refusal::Fields, "bad-fields", "the record does not have five fields"},
    {Refusal::RecordScoreForm, "bad-record-score",
     "the recorded score is not a whole number as the game writes it"},
    {Refusal::RecordTimeForm, "bad-record-time",
     "the recorded time is not a time as the game writes it"},
    {Refusal::ScoreMismatch, "score-mismatch", "the score in the clear differs from the record"},
    {Refusal::TimeMismatch, "time-mismatch", "the time in the clear differs from the record"},
    {Refusal::Version, "bad-version", "the version is not " QUILLORN_VERSION},
    {Refusal::DateForm, "bad-date", "the date is not written as m/d/yyyy"},
    {Refusal::NoSuchDate, "no-such-date", "the date is not a day of the calendar"},
    {Refusal::ShareForm, "bad-share", "the keyboard share is not 0% to 100%"},
    {Refusal::ScoreTooLow, "score-too-low", "a score below %1 gets no code"},
    {Refusal::TimeNotPositive, "time-not-positive", "the time is not above 0 seconds"},
    {Refusal::TooSlow, "too-slow", "the time is longer than the score can take"},
};
// clang-format on

constexpr bool inEnumOrder()
{
    for (std::size_t i = 0; i < std::size(kRefusalTexts); ++i)
        if (static_cast<std::size_t>(kRefusalTexts[i].refusal) != i) return false;
    return std::size(kRefusalTexts) == static_cast<std::size_t>(Refusal::TooSlow) + 1;
}
static_assert(inEnumOrder());

const RefusalText& textsOf(Refusal refusal)
{
    return kRefusalTexts[static_cast<std::size_t>(refusal)];
}

QString message(Refusal refusal)
{
    const QString text = QString::fromLatin1(textsOf(refusal).message);
    return refusal == Refusal::ScoreTooLow ? text.arg(kMinScore) : text;
}

} // namespace

QLatin1StringView slug(Refusal refusal) { return QLatin1StringView(textsOf(refusal).slug); }

Verdict verdictOf(Refusal refusal)
{
    if (refusal == Refusal::None) return Verdict::Consistent;
    return refusal < Refusal::PaddingNotDigits ? Verdict::Malformed : Verdict::Inconsistent;
}

double allowedTotalTime(std::int64_t score)
{
    return longestTotalTime(score) * (1.0 + kLateTicks) +
           static_cast<double>(std::max<std::int64_t>(score, 0)) * kLatePerRound;
}

namespace {

Decoded decodeClean(QByteArray code)
{
    Decoded d;
    Refused refused = readCode(code, d.reading);
    if (refused.refusal == Refusal::None) refused = checkRecord(d.reading, d.record);
    d.refusal = refused.refusal;
    d.verdict = verdictOf(d.refusal);
    d.reason = refused.detail.isEmpty() ? message(d.refusal) : refused.detail;
    if (!d.ok()) d.record = {};
    d.code = std::move(code);
    return d;
}

} // namespace

Decoded decode(QByteArrayView code) { return decodeClean(cleanCode(code)); }

Decoded decode(QStringView code) { return decodeClean(cleanCode(code)); }

} // namespace scoring
