// SPDX-License-Identifier: MIT
// Prints the code the game writes for the values given, at this build's
// version and with the random digits given, for the tests outside C++ that
// feed the keeper codes:
//   write_code SCORE TIME M/D/YYYY SHARE LEADING TRAILING
#include "scoring/code_writer.h"
#include "scoring/version.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fputs("usage: write_code SCORE TIME M/D/YYYY SHARE LEADING TRAILING\n", stderr);
        return 2;
    }
    bool scoreOk = false, timeOk = false, shareOk = false;
    const scoring::CodeValues values{.score = QByteArray(argv[1]).toInt(&scoreOk),
                                     .totalTime = QByteArray(argv[2]).toDouble(&timeOk),
                                     .version = QStringLiteral(QUILLORN_VERSION),
                                     .date = QString::fromLatin1(argv[3]),
                                     .keyboardShare = QByteArray(argv[4]).toInt(&shareOk)};
    if (!scoreOk || !timeOk || !shareOk) {
        std::fputs("write_code: the score, the time and the share are numbers\n", stderr);
        return 2;
    }
    const scoring::WrittenCode w = scoring::writeCode(values, scoring::Padding{argv[5], argv[6]});
    std::printf("%s\n", qPrintable(w.text));
    return 0;
}
