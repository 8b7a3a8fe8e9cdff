// SPDX-License-Identifier: MIT
// libFuzzer target: the keeper's reader of validation codes on arbitrary input.
// Every input must give one printable refusal with its slug, or a reading that
// the game's writer makes again, byte for byte, from the values read.
#include "code_oracle.h"
#include "scoring/validation_code.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString problem = testing::codeOracle(input, scoring::decode(input));
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "fuzz_decode: %s\n", qPrintable(problem));
        __builtin_trap();
    }
    return 0;
}
