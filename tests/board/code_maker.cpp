// SPDX-License-Identifier: MIT
#include "code_maker.h"

#include "scoring/code_writer.h"

#include <random>

namespace board::testing {

// Builds validation codes through the scoring code's own writer, and spoils a finished one on
// request. The random digits come from a generator seeded by the caller, so a repeated seed draws
// the same sequence again.
QString makeCode(const Played& p, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 0.99999f);
    return scoring::writeCode(
               {
                   .score = p.score,
                   .totalTime = p.time.toDouble(),
                   .version = p.version,
                   .date = p.date.toString(QStringLiteral("M/d/yyyy")),
                   .keyboardShare = p.keyboard,
               },
               [&] { return unit(random); })
        .text;
}

QString tampered(const QString& code)
{
    // A digit inside the record's score field: the clear score no longer matches.
    QString out = code;
    // The first 1 steps past the last 'x', 2 * 6 skips six bytes of two digits each, and the final
    // 1 picks the second digit of the seventh byte.
    const qsizetype at = out.lastIndexOf(QLatin1Char('x')) + 1 + 2 * 6 + 1;
    // Any digit but '0' becomes '0', and '0' becomes '1', so the code always changes.
    out[at] = out[at] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

} // namespace board::testing
