// SPDX-License-Identifier: MIT
// fill_defaults IN OUT: the manual page IN with the board's defaults put in
// for their "${name}", as the build makes it.
#include "board/defaults.h"

#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fill_defaults IN OUT\n");
        return 2;
    }
    QFile in(QFile::decodeName(argv[1]));
    QFile out(QFile::decodeName(argv[2]));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "fill_defaults: cannot read %s or write %s\n", argv[1], argv[2]);
        return 1;
    }
    const QByteArray text = board::withDefaults(QString::fromUtf8(in.readAll()), true).toUtf8();
    // A name that is no default would go into the page as it is written.
    if (const qsizetype at = text.indexOf("${"); at >= 0) {
        std::fprintf(stderr, "fill_defaults: %s: no such default: %s\n", argv[1],
                     text.mid(at, text.indexOf('}', at) + 1 - at).constData());
        return 1;
    }
    return out.write(text) == text.size() && out.flush() ? 0 : 1;
}
