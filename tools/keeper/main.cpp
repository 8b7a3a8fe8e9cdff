// SPDX-License-Identifier: MIT
// quillorn-keeper: reads a validation code back into the record it scrambles and
// checks that the code is one the game could have written.
#include "scoring/validation_code.h"

#include <QByteArray>

#include <cstdio>
#include <cstring>

namespace {

// A code is under a hundred characters; anything near this is not one.
constexpr std::size_t kMaxInput = 1 << 20;

constexpr char kUsage[] =
    "usage: quillorn-keeper [CODE]\n"
    "\n"
    "Reads a Quillorn validation code (from CODE, or from standard input when no\n"
    "code is given) and prints the record it holds: score, time, version, date and\n"
    "keyboard share. Blanks and line breaks inside the code are ignored.\n"
    "\n"
    "Exit status: 0 when the code is consistent, 1 when it is malformed or has been\n"
    "changed in a way the checks can see; the reason goes to standard error.\n";

int failure(const QString& reason)
{
    std::fprintf(stderr, "quillorn-keeper: %s\n", reason.toUtf8().constData());
    return 1;
}

void print(const char* name, const QString& value)
{
    std::fprintf(stdout, "%s: %s\n", name, value.toUtf8().constData());
}

// Reads standard input up to kMaxInput bytes; false when there is more.
bool readInput(QByteArray& input)
{
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        input.append(buffer, static_cast<qsizetype>(got));
        if (static_cast<std::size_t>(input.size()) > kMaxInput)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QByteArray input;
    if (argc > 2)
        return failure(
            QStringLiteral("give one code, or none to read standard input (see --help)"));
    if (argc == 2) {
        if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // A code never begins with a dash.
        if (argv[1][0] == '-')
            return failure(QStringLiteral("unknown option (see --help)"));
        input = QByteArray(argv[1]);
    } else if (!readInput(input)) {
        return failure(QStringLiteral("the input is far longer than any code"));
    }

    const scoring::Decoded d = scoring::decode(QByteArrayView(input));
    // The slug first, for whoever reads the keeper's answer by program.
    const QString why = scoring::slug(d.refusal) + QStringLiteral(": ") + d.reason;
    if (d.verdict == scoring::Verdict::Malformed)
        return failure(QStringLiteral("malformed code: ") + why);
    if (d.verdict == scoring::Verdict::Inconsistent)
        return failure(QStringLiteral("check failed: ") + why);
    const auto& f = d.reading.fields;
    print("score", f.score);
    print("time", f.time);
    print("version", f.version);
    print("date", f.date);
    print("keyboard", f.share);
    print("check", QStringLiteral("ok"));
    return std::fflush(stdout) == 0 ? 0 : 1;
}
