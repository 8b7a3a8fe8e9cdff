// SPDX-License-Identifier: MIT
// libFuzzer target: the keeper's reader of validation codes on arbitrary input.
// Every input must give either a consistent reading or one printable reason.
#include "scoring/validation_code.h"

#include <cctype>
#include <cstddef>
#include <cstdint>

namespace {

bool printable(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

bool withoutControls(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace scoring;
    const Decoded d = decode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!d.ok()) {
        // One line on standard error: a reason, printable, never empty.
        if (d.reason.isEmpty() || !printable(d.reason))
            __builtin_trap();
        return 0;
    }
    const PlainFields& f = d.reading.fields;
    for (const QString* field : {&f.score, &f.time, &f.version, &f.date, &f.share})
        if (field->isEmpty() || !withoutControls(*field))
            __builtin_trap();
    // A consistent reading scrambles back to the code it came from.
    QByteArray working = d.reading.working;
    std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(working.data()), std::size_t(working.size()));
    scramble(bytes);
    const QString hex = hexText(bytes);
    QByteArray clean;
    for (std::size_t i = 0; i < size; ++i)
        if (!std::isspace(data[i])) // the reader skips the same blanks
            clean.append(char(data[i]));
    if (!clean.endsWith(hex.toLatin1()))
        __builtin_trap();
    return 0;
}
