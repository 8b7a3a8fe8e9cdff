// SPDX-License-Identifier: MIT
// quillorn-keeper: reads validation codes back into the records they scramble and
// checks that each is one the game could have written.
#include "scoring/code_finder.h"
#include "scoring/validation_code.h"
#include "scoring/version.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

namespace validation = scoring;

// Exit statuses: every code consistent; a bad code or a failed read or write; a
// command line that makes no sense.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// A mailbox line has at most 998 bytes; the rest of a longer one cannot be a code.
constexpr qsizetype kMaxLine = 64 * 1024;
constexpr std::size_t kBlock = 64 * 1024;

constexpr char kHelp[] =
    "usage: quillorn-keeper [CODE | -]\n"
    "\n"
    "Reads Quillorn validation codes and prints the record each holds: score, time,\n"
    "version, date and keyboard share, then \"check: ok\" or why the code is wrong.\n"
    "CODE is one code; blanks inside it are ignored. Without CODE, or with \"-\", the\n"
    "codes are picked out of standard input, which may be a whole mailbox saved as\n"
    "text, as quillorn-board import reads it: a code begins anywhere on a line with\n"
    "a word such as 95x300.5x3801... (hexadecimal digits of either case), goes on\n"
    "over the lines below it that hold only hexadecimal digits (a wrapped code)\n"
    "until it is whole, and may be quoted (\"> \" at any depth). Quoted-printable\n"
    "soft breaks and \"=XX\" are undone and base64 bodies decoded. Each code gets\n"
    "one block, beginning with the line it starts on; blocks are separated by a\n"
    "blank line. A code that appears twice is read once.\n"
    "\n"
    "  -h, --help     print this text\n"
    "  --version      print the version\n"
    "  --             the next argument is a code, even if it begins with a dash\n"
    "\n"
    "Exit status: 0 when every code is consistent; 1 when one is malformed or has\n"
    "been changed, when standard input holds no code, or when reading or writing\n"
    "fails; 2 for a command line it cannot use. Reasons go to standard error.\n";

void complain(const QByteArray& text)
{
    std::fprintf(stderr, "quillorn-keeper: %s\n", text.constData());
}

int usageError(const QString& reason)
{
    complain(reason.toUtf8() + " (see --help)");
    return kUsage;
}

// Everything for standard output goes through here, so a failed write (a full disk,
// a closed descriptor) is noticed and reported once, at the end.
class Output {
  public:
    void line(const char* name, const QString& value)
    {
        std::fprintf(stdout, "%s: %s\n", name, value.toUtf8().constData());
    }
    void text(const char* s) { std::fputs(s, stdout); }
    int close(int status)
    {
        if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
        complain(QByteArray("cannot write standard output: ") + std::strerror(errno));
        return kFailed;
    }
};

// One block for one code; false when the code is not consistent.
bool report(Output& out, const validation::Decoded& d, const QByteArray& where)
{
    if (d.verdict != validation::Verdict::Consistent) {
        const bool malformed = d.verdict == validation::Verdict::Malformed;
        // The slug first, for whoever reads the keeper's answer by program.
        const QString why = validation::slug(d.refusal) + QStringLiteral(": ") + d.reason;
        out.line("check",
                 (malformed ? QStringLiteral("malformed: ") : QStringLiteral("failed: ")) + why);
        complain(where + (malformed ? "malformed code: " : "check failed: ") + why.toUtf8());
        return false;
    }
    const auto& f = d.reading.fields;
    out.line("score", f.score);
    out.line("time", f.time);
    out.line("version", f.version);
    out.line("date", f.date);
    out.line("keyboard", f.share);
    out.line("check", QStringLiteral("ok"));
    return true;
}

int readCodeArgument(const QString& code)
{
    Output out;
    const bool ok = report(out, validation::decode(QStringView(code)), {});
    return out.close(ok ? kOk : kFailed);
}

int readStandardInput()
{
    validation::CodeFinder finder;
    Output out;
    int blocks = 0;
    bool allOk = true;
    const auto reportFound = [&] {
        for (const validation::FoundCode& found : finder.takeFound()) {
            if (blocks++ > 0) out.text("\n");
            out.line("line", QString::number(found.line));
            const QByteArray where = "line " + QByteArray::number(found.line) + ": ";
            allOk = report(out, validation::decode(QByteArrayView(found.code)), where) && allOk;
        }
    };

    // Whole lines of each block go to the finder as they stand; only a line
    // cut by the block's end is copied, to be joined with the next block.
    QByteArray line;
    std::vector<char> buffer(kBlock);
    std::size_t got = 0;
    const auto keep = [&line](QByteArrayView piece) {
        line.append(piece.first(std::min(piece.size(), kMaxLine - line.size())));
    };
    while ((got = std::fread(buffer.data(), 1, buffer.size(), stdin)) > 0) {
        QByteArrayView block(buffer.data(), static_cast<qsizetype>(got));
        for (qsizetype end = block.indexOf('\n'); end >= 0; end = block.indexOf('\n')) {
            const QByteArrayView piece = block.first(end);
            if (line.isEmpty()) {
                finder.addLine(piece.first(std::min(piece.size(), kMaxLine)));
            } else {
                keep(piece);
                finder.addLine(line);
                line.clear();
            }
            reportFound();
            block = block.sliced(end + 1);
        }
        keep(block);
    }
    if (std::ferror(stdin)) {
        complain(QByteArray("cannot read standard input: ") + std::strerror(errno));
        return out.close(kFailed);
    }
    if (!line.isEmpty()) finder.addLine(line);
    finder.finish();
    reportFound();
    if (blocks == 0) {
        complain("no validation code in standard input");
        return out.close(kFailed);
    }
    return out.close(allOk ? kOk : kFailed);
}

} // namespace

int main(int argc, char** argv)
{
    // No QCoreApplication: nothing may open a descriptor that could take the place of
    // a closed standard output.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOption(help);
    parser.addOption(version);
    if (!parser.parse(arguments)) return usageError(parser.errorText());
    const QStringList codes = parser.positionalArguments();
    if (parser.isSet(help) || parser.isSet(version)) {
        Output out;
        out.text(parser.isSet(help) ? kHelp : "quillorn-keeper " QUILLORN_VERSION "\n");
        return out.close(kOk);
    }
    if (codes.size() > 1)
        return usageError(QStringLiteral("give one code, or none to read standard input"));
    if (codes.isEmpty() || codes.front() == QStringLiteral("-")) return readStandardInput();
    return readCodeArgument(codes.front());
}
