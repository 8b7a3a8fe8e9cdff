// SPDX-License-Identifier: MIT
#include "platform/text.h"

#include <cmath>

namespace platform {

namespace {

// Turns numbers and dates into text in two stages: the locale-free functions build the plain text,
// and the overloads taking a locale pass that finished text through localized(). Rounding,
// trimming and the choice of sign are thus settled before a locale is involved. numberText
// reserves a leading place for the sign; plainText and formatNumber do not.
QString withSignSlot(const QString& digits, bool negative)
{
    return (negative ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
}

// Drops trailing zeros of a fraction and then a bare point.
QString trimFraction(QString s)
{
    // Without this, the loop below would cut "100" down to "1".
    if (!s.contains(QLatin1Char('.'))) return s;
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

} // namespace

QString numberText(double value)
{
    if (!std::isfinite(value)) return withSignSlot(QStringLiteral("0"), false);
    const bool negative = value < 0;
    // 15 significant digits, as a double prints without noise; fixed notation so
    // small delays read 0.01 rather than 1e-02.
    const double magnitude = std::fabs(value);
    // Digits before the point come off the 15: 123.45 has three, leaving 12 decimals; anything
    // below 1 gets 14.
    int decimals =
        15 - (magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1);
    // From 1e15 up the count goes negative.
    if (decimals < 0) decimals = 0;
    QString digits = trimFraction(QString::number(magnitude, 'f', decimals));
    // A tiny negative such as -1e-20 rounds to zero and must not read "-0".
    if (digits == QLatin1String("0")) return withSignSlot(digits, false);
    return withSignSlot(digits, negative);
}

QString numberText(std::int64_t value)
{
    // Negated as unsigned, because the lowest int64 has no positive counterpart.
    if (value < 0)
        return QStringLiteral("-") + QString::number(-(static_cast<std::uint64_t>(value)));
    return QStringLiteral(" ") + QString::number(value);
}

QString plainText(std::int64_t value) { return QString::number(value); }

QString formatNumber(double value, Pattern pattern)
{
    if (!std::isfinite(value)) value = 0;
    QString s = QString::number(value, 'f', 3);
    // -0.0004 rounds to "-0.000"; the sign goes before trimming changes the text compared here.
    if (s.startsWith(QLatin1Char('-')) && s.mid(1) == QLatin1String("0.000")) s = s.mid(1);
    if (pattern == Pattern::UpTo3) s = trimFraction(s);
    return s;
}

QString localized(const QString& plain, const QLocale& locale)
{
    if (locale.language() == QLocale::C) return plain;
    QString out;
    out.reserve(plain.size());
    for (const QChar c : plain) {
        // Converting one digit at a time leaves no room for group separators.
        if (c.isDigit())
            out += locale.toString(c.digitValue());
        else if (c == QLatin1Char('.'))
            out += locale.decimalPoint();
        else if (c == QLatin1Char('-'))
            out += locale.negativeSign();
        else
            out += c;
    }
    return out;
}

QString numberText(double value, const QLocale& locale)
{
    return localized(numberText(value), locale);
}

QString numberText(std::int64_t value, const QLocale& locale)
{
    return localized(numberText(value), locale);
}

QString plainText(std::int64_t value, const QLocale& locale)
{
    return localized(plainText(value), locale);
}

QString formatNumber(double value, Pattern pattern, const QLocale& locale)
{
    return localized(formatNumber(value, pattern), locale);
}

QString hexText(std::uint8_t value) { return QString::number(value, 16).toUpper(); }

// An invalid date gives "0/0/0".
QString dateText(QDate date)
{
    return QString::number(date.month()) + QLatin1Char('/') + QString::number(date.day()) +
           QLatin1Char('/') + QString::number(date.year());
}

} // namespace platform
