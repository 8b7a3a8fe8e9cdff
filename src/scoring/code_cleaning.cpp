// SPDX-License-Identifier: MIT
// The one cleaning of a code as a person pastes or types it, before it is read.
#include "scoring/validation_code.h"

#include <QString>

namespace scoring {

QByteArray cleanCode(QStringView pasted)
{
    QString code;
    code.reserve(pasted.size());
    for (QStringView line : pasted.tokenize(u'\n')) {
        // Mail quoting, any depth: "> ", ">>", "> > ".
        while (!line.isEmpty() && (line.front() == u'>' || line.front().isSpace()))
            line = line.sliced(1);
        // A quoted-printable soft break: "=" at the end of a wrapped line.
        line = line.trimmed();
        if (line.endsWith(u'=')) line.chop(1);
        for (const QChar c : line) {
            if (c.isSpace()) continue;
            // The game writes upper-case digits; a copy retyped in lower case is the same code.
            code.append(c >= u'a' && c <= u'f' ? QChar(c.unicode() - u'a' + u'A') : c);
        }
    }
    return code.toUtf8();
}

QByteArray cleanCode(QByteArrayView pasted) { return cleanCode(QString::fromUtf8(pasted)); }

} // namespace scoring
