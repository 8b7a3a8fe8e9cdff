// SPDX-License-Identifier: MIT
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include <cstdint>

namespace platform {

// A number as the game prints it inside a sentence: one blank before a value
// that is not negative, so "Score:" + numberText(5) reads "Score: 5".
QString numberText(double value);
QString numberText(std::int64_t value);
inline QString numberText(int value) { return numberText(static_cast<std::int64_t>(value)); }

// Decimal digits with nothing added.
QString plainText(std::int64_t value);

enum class Pattern {
    Fixed3, // "###0.000": at least one digit before the point, exactly three after
    UpTo3,  // "###0.###": at least one before, at most three after, no trailing zeros
};
QString formatNumber(double value, Pattern pattern);

// The same numbers as the player reads them: in the locale's digits and with
// its decimal separator, never grouped. The functions above stay as they are,
// whatever the locale, for what a program reads back (the validation code,
// the keeper's and the board's output).
QString numberText(double value, const QLocale& locale);
QString numberText(std::int64_t value, const QLocale& locale);
inline QString numberText(int value, const QLocale& locale)
{
    return numberText(static_cast<std::int64_t>(value), locale);
}
QString plainText(std::int64_t value, const QLocale& locale);
QString formatNumber(double value, Pattern pattern, const QLocale& locale);
// A text of the locale-free functions above in the locale's digits, decimal
// separator and minus sign.
QString localized(const QString& plain, const QLocale& locale);

// Upper-case hexadecimal without leading zero: "0" to "FF".
QString hexText(std::uint8_t value);

// Month/day/four-digit year in ASCII digits, no leading zeros: "2/14/2000". The
// keeper reads the date back from the validation code, so it must not follow the
// player's locale (two-digit years, day first, Arabic-Indic digits).
QString dateText(QDate date);

} // namespace platform
