// SPDX-License-Identifier: MIT
#pragma once

#include "scoring/code_writer.h"
#include "scoring/validation_code.h"
#include "scoring/version.h"

#include <QByteArray>
#include <QString>

#include <span>

// The worked example's code and working text, and codes made like it.
namespace testing {

// The example is written at this build's version, which keeps its place:
static_assert(sizeof(QUILLORN_VERSION) == sizeof("M.mm"), "a version of four characters");

// Positions 1-6 leading digits, 7-8 score, 10-14 time, 16-19 version, 21-29 date,
// 31-33 share, 34-42 trailing digits.
inline const QByteArray kWorking = "29417495 300.5 " QUILLORN_VERSION " 2/14/2000 75%503861708";

// The example's code as the manual prints it, but for the version's four bytes:
// like every byte between the first and the last they are XORed with the last
// digit, '8'.
inline QByteArray exampleCode()
{
    QByteArray version = QUILLORN_VERSION;
    for (char& c : version)
        c = char(c ^ '8');
    return "95x300.5x38010C090F0C010D180B0808160D18" + version.toHex().toUpper() +
           "180A17090C170A080808180F0D1D0D080B000E090F080A";
}
inline const QByteArray kExample = exampleCode();

// The code for this working text, whatever it holds.
inline QByteArray codeFor(const QByteArray& clearScore, const QByteArray& clearTime,
                          QByteArray working)
{
    const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(working.data()),
                                        std::size_t(working.size()));
    scoring::scramble(bytes);
    return clearScore + 'x' + clearTime + 'x' + scoring::hexBytes(bytes).toLatin1();
}

// The example's record with other values, through the game's writer.
inline QByteArray written(int score, double time, const QString& date = QStringLiteral("2/14/2000"),
                          int share = 75, const QString& version = QStringLiteral(QUILLORN_VERSION))
{
    return scoring::writeCode({.score = score,
                               .totalTime = time,
                               .version = version,
                               .date = date,
                               .keyboardShare = share},
                              scoring::Padding{"294174", "503861708"})
        .text.toLatin1();
}

} // namespace testing
