// SPDX-License-Identifier: MIT
#include "scoring/validation_code.h"

#include <algorithm>

namespace scoring {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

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

QByteArray recordText(const PlainFields& fields)
{
    const QByteArray front = singleByte(fields.score) + ' ' + singleByte(fields.time) + ' ' +
                             singleByte(fields.version) + ' ';
    const QByteArray back = ' ' + singleByte(fields.share);
    QByteArray date = singleByte(fields.date);
    // The limit is 100 - 6 - 9 = 85 bytes. With score "123", time "456.7", version "1.0" and share
    // "50%", front takes 14 and back 4, leaving 67 for the date.
    const qsizetype room = kMaxPlainLength - front.size() - back.size();
    if (date.size() > room) {
        // Room is negative when the other fields alone overflow; the date is then emptied and the
        // final truncate cuts the rest.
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
    // The first pass must leave codes[0] alone and the second the last byte, as each is the key of
    // its pass. Bytes 31 32 33 (hexadecimal) become 31 03 02, then 33 01 02.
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
    // The last slot holds cL ^ c1 and slot 0 holds cL, so their XOR is c1. For 33 01 02 that is 02
    // ^ 33 = 31, and the middle gives 01 ^ 33 = 32.
    const std::uint8_t first = codes[length - 1] ^ last;
    for (std::size_t i = 1; i + 1 < length; ++i)
        codes[i] ^= last;
    codes[0] = first;
    codes[length - 1] = last;
}

QString hexBytes(std::span<const std::uint8_t> bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()) * 2);
    for (const std::uint8_t b : bytes) {
        out.append(QLatin1Char(kHexDigits[b >> 4]));
        out.append(QLatin1Char(kHexDigits[b & 0x0F]));
    }
    return out;
}

} // namespace scoring
