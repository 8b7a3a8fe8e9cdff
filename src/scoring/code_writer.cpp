// SPDX-License-Identifier: MIT
#include "scoring/code_writer.h"

#include "scoring/validation_code.h"

#include <cmath>
#include <span>

namespace scoring {

int digitFromDraw(float draw)
{
    // A float has 24 significant bits, so its product with 10 is exact in double and floor sees no
    // rounding error.
    const double digit = std::floor(static_cast<double>(draw) * 10.0);
    if (!(digit >= 0.0)) // also a NaN
        return 0;
    // The cap is tested while the value is still a double, because converting an infinity or a
    // huge value to int is undefined. A draw of 1.0 gives 10 here and returns 9.
    return digit > 9.0 ? 9 : static_cast<int>(digit);
}

int drawDigit(const std::function<float()>& draw, int previous)
{
    for (int n = 0; n < kMaxDrawsPerDigit; ++n) {
        const int digit = digitFromDraw(draw());
        if (digit != previous) return digit;
    }
    return (previous + 1) % 10;
}

Padding drawPadding(const std::function<float()>& draw)
{
    Padding p;
    // Starting from 0 keeps the first digit drawn from being 0. Since later digits are put in
    // front of it, that digit ends up at position 6, next to the record.
    int previous = 0;
    for (int n = 0; n < kLeadingDigits; ++n) {
        previous = drawDigit(draw, previous);
        p.leading.prepend(static_cast<char>('0' + previous));
    }
    // previous carries over from the loop above, so the first trailing digit differs from
    // leading[0], the last one drawn there.
    for (int n = 0; n < kTrailingDigits; ++n) {
        previous = drawDigit(draw, previous);
        p.trailing.append(static_cast<char>('0' + previous));
    }
    return p;
}

QString timeText(double seconds)
{
    if (!std::isfinite(seconds)) seconds = 0;
    QString s = QString::number(seconds, 'f', 3);
    // A tiny negative such as -0.0004 prints as "-0.000"; without its sign it ends as "0".
    if (s.startsWith(QLatin1Char('-')) && s.mid(1) == QLatin1String("0.000")) s = s.mid(1);
    // Three decimals are always printed, so this stops at the point at the latest: "100.000"
    // becomes "100." and then "100", keeping its own zeros.
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

int keyboardShare(std::int64_t keyToggles, std::int64_t mouseToggles)
{
    const std::int64_t all = keyToggles + mouseToggles;
    if (all == 0) return 0;
    // The order of operations shows in the result: 29 of 100 toggles gives 0.29 * 100 =
    // 28.999999999999996, hence 28, so a reader that recomputes the share must divide first too.
    const double share =
        std::floor((static_cast<double>(keyToggles) / static_cast<double>(all)) * 100.0);
    // Counts are never negative in play; clamp so a hand-made state cannot print nonsense.
    if (share < 0) return 0;
    if (share > 100) return 100;
    return static_cast<int>(share);
}

WrittenCode writeCode(const CodeValues& values, const Padding& padding)
{
    const QString score = QString::number(values.score);
    const QString time = timeText(values.totalTime);
    WrittenCode w;
    // The record's score is the number without its sign slot.
    w.working = padding.leading +
                recordText({
                    .score = score.startsWith(QLatin1Char('-')) ? score.mid(1) : score,
                    .time = time,
                    .version = values.version,
                    .date = values.date,
                    .share = QString::number(values.keyboardShare) + QLatin1Char('%'),
                }) +
                padding.trailing;
    w.scrambled = w.working;
    // The non-const data() detaches the shared copy, so the scramble in place leaves w.working as
    // it was.
    scramble(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(w.scrambled.data()),
                                     static_cast<std::size_t>(w.scrambled.size())));
    // The clear score keeps its sign here. Neither number nor the upper-case hexadecimal contains
    // an "x", so the two separators stay unambiguous.
    w.text = score + QLatin1Char('x') + time + QLatin1Char('x') +
             hexBytes(std::span<const std::uint8_t>(
                 reinterpret_cast<const std::uint8_t*>(w.scrambled.constData()),
                 static_cast<std::size_t>(w.scrambled.size())));
    return w;
}

WrittenCode writeCode(const CodeValues& values, const std::function<float()>& draw)
{
    return writeCode(values, drawPadding(draw));
}

} // namespace scoring
