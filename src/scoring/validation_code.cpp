// SPDX-License-Identifier: MIT
#include "scoring/validation_code.h"

#include <QList>

#include <algorithm>
#include <array>

namespace scoring {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// The shortest plain text with five fields: "0 0 v d 0%".
constexpr int kMinPlainLength = 10;
constexpr int kMinWorkingLength = kLeadingDigits + kMinPlainLength + kTrailingDigits;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isDigits(const QByteArray& s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), isDigit);
}

// "###0.###": at least one digit before the point, one to three after it.
bool isTime(const QByteArray& s)
{
    const qsizetype point = s.indexOf('.');
    if (point < 0) return isDigits(s);
    const QByteArray fraction = s.mid(point + 1);
    return isDigits(s.left(point)) && isDigits(fraction) && fraction.size() <= 3;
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

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Six leading and nine trailing digits as the drawing rule leaves them.
QString digitProblem(const QByteArray& w)
{
    const qsizetype length = w.size();
    const qsizetype trail = length - kTrailingDigits;
    for (qsizetype i = 0; i < length; ++i) {
        const bool random = i < kLeadingDigits || i >= trail;
        if (random && !isDigit(w[i])) return QStringLiteral("the random digits are not all digits");
    }
    for (qsizetype i = 0; i + 1 < kLeadingDigits; ++i)
        if (w[i] == w[i + 1]) return QStringLiteral("two neighbouring leading digits are equal");
    for (qsizetype i = trail; i + 1 < length; ++i)
        if (w[i] == w[i + 1]) return QStringLiteral("two neighbouring trailing digits are equal");
    if (w[kLeadingDigits - 1] == '0') return QStringLiteral("the first digit drawn is 0");
    if (w[trail] == w[0])
        return QStringLiteral("the first trailing digit equals the last leading one");
    return {};
}

// Splits the code at its two "x" and unscrambles the bytes of its hexadecimal
// part; the reason when the code is not of the form the game writes.
QString readCode(const QByteArray& code, Reading& r)
{
    if (code.isEmpty()) return QStringLiteral("no code given");
    const qsizetype xs = code.count('x');
    if (xs != 2) return QStringLiteral("expected two \"x\" separators, found %1").arg(xs);
    const qsizetype x1 = code.indexOf('x');
    const qsizetype x2 = code.indexOf('x', x1 + 1);
    r.clearScore = code.left(x1);
    r.clearTime = code.mid(x1 + 1, x2 - x1 - 1);
    const QByteArray hex = code.mid(x2 + 1);
    if (!isDigits(r.clearScore))
        return QStringLiteral("the score before the first \"x\" is not a whole number");
    if (!isTime(r.clearTime)) return QStringLiteral("the time between the two \"x\" is not a time");
    if (hex.isEmpty()) return QStringLiteral("no hexadecimal digits after the second \"x\"");
    for (qsizetype i = 0; i < hex.size(); ++i)
        if (hexValue(hex[i]) < 0)
            return QStringLiteral("byte 0x%1 at place %2 of the hexadecimal part is not 0-9 or A-F")
                .arg(static_cast<unsigned char>(hex[i]), 2, 16, QLatin1Char('0'))
                .arg(i + 1);
    if (hex.size() % 2 != 0) return QStringLiteral("an odd number of hexadecimal digits");
    const qsizetype length = hex.size() / 2;
    if (length < kMinWorkingLength || length > kMaxWorkingLength)
        return QStringLiteral("%1 bytes, where a code holds %2 to %3")
            .arg(length)
            .arg(kMinWorkingLength)
            .arg(kMaxWorkingLength);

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

// The rules a working text of the game obeys; the reason when it breaks one.
QString checkRecord(Reading& r)
{
    const QByteArray& w = r.working;
    if (const QString problem = digitProblem(w); !problem.isEmpty()) return problem;
    const QByteArray plain = w.mid(kLeadingDigits, w.size() - kLeadingDigits - kTrailingDigits);
    if (!std::all_of(plain.begin(), plain.end(), printable))
        return QStringLiteral("the record holds a control character");

    // Score, time and version from the front and the share from the back; the
    // date, which may hold blanks of its own, is what lies between.
    const qsizetype s1 = plain.indexOf(' ');
    const qsizetype s2 = s1 < 0 ? -1 : plain.indexOf(' ', s1 + 1);
    const qsizetype s3 = s2 < 0 ? -1 : plain.indexOf(' ', s2 + 1);
    const qsizetype s4 = plain.lastIndexOf(' ');
    if (s3 < 0 || s4 <= s3) return QStringLiteral("the record does not have five fields");
    const QByteArray score = plain.left(s1);
    const QByteArray time = plain.mid(s1 + 1, s2 - s1 - 1);
    const QByteArray version = plain.mid(s2 + 1, s3 - s2 - 1);
    const QByteArray date = plain.mid(s3 + 1, s4 - s3 - 1);
    const QByteArray share = plain.mid(s4 + 1);
    r.fields = {QString::fromLatin1(score), QString::fromLatin1(time), QString::fromLatin1(version),
                QString::fromLatin1(date), QString::fromLatin1(share)};
    if (score.isEmpty() || time.isEmpty() || version.isEmpty() || date.isEmpty() || share.isEmpty())
        return QStringLiteral("a field of the record is empty");
    if (!isDigits(score)) return QStringLiteral("the recorded score is not a whole number");
    const QByteArray percent = share.chopped(1);
    if (!share.endsWith('%') || !isDigits(percent) || percent.size() > 3 || percent.toInt() > 100)
        return QStringLiteral("the keyboard share is not 0% to 100%");
    if (r.clearScore != score)
        return QStringLiteral("the score in the clear differs from the record");
    if (r.clearTime != time) return QStringLiteral("the time in the clear differs from the record");
    return {};
}

} // namespace

QByteArray singleByte(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    // toUcs4 joins surrogate pairs and turns a lone surrogate into U+FFFD.
    for (const uint c : text.toUcs4())
        out.append(c <= 0xFF ? static_cast<char>(c) : '?');
    return out;
}

QByteArray plainText(const PlainFields& fields)
{
    const QByteArray front = singleByte(fields.score) + ' ' + singleByte(fields.time) + ' ' +
                             singleByte(fields.version) + ' ';
    const QByteArray back = ' ' + singleByte(fields.share);
    QByteArray date = singleByte(fields.date);
    const qsizetype room = kMaxPlainLength - front.size() - back.size();
    if (date.size() > room) {
        date.truncate(std::max<qsizetype>(room, 0));
        while (date.endsWith(' '))
            date.chop(1);
    }
    QByteArray text = front + date + back;
    text.truncate(kMaxPlainLength);
    return text;
}

void scramble(std::span<std::uint8_t> codes)
{
    const std::size_t length = codes.size();
    if (length == 0) return;
    for (std::size_t i = 1; i < length; ++i)
        codes[i] ^= codes[0];
    for (std::size_t i = 0; i + 1 < length; ++i)
        codes[i] ^= codes[length - 1];
}

void unscramble(std::span<std::uint8_t> codes)
{
    const std::size_t length = codes.size();
    if (length < 2) return;
    const std::uint8_t last = codes[0];
    const std::uint8_t first = codes[length - 1] ^ last;
    for (std::size_t i = 1; i + 1 < length; ++i)
        codes[i] ^= last;
    codes[0] = first;
    codes[length - 1] = last;
}

QString hexText(std::span<const std::uint8_t> bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()) * 2);
    for (const std::uint8_t b : bytes) {
        out.append(QLatin1Char(kHexDigits[b >> 4]));
        out.append(QLatin1Char(kHexDigits[b & 0x0F]));
    }
    return out;
}

Decoded decode(QByteArrayView raw)
{
    Decoded d;
    QByteArray code;
    code.reserve(raw.size());
    for (const char c : raw)
        if (!isBlank(c)) code.append(c);
    if (const QString problem = readCode(code, d.reading); !problem.isEmpty()) {
        d.verdict = Verdict::Malformed;
        d.reason = problem;
    } else if (const QString mismatch = checkRecord(d.reading); !mismatch.isEmpty()) {
        d.verdict = Verdict::Inconsistent;
        d.reason = mismatch;
    } else {
        d.verdict = Verdict::Consistent;
    }
    return d;
}

Decoded decode(QStringView code)
{
    return decode(QByteArrayView(code.toUtf8()));
}

} // namespace scoring
