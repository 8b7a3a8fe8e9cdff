// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <set>
#include <utility>
#include <vector>

namespace scoring {

struct FoundCode {
    QByteArray code;   // its pieces joined, without blanks, hexadecimal digits in upper case
    int line = 0;      // the input line it begins on, counted from 1
    QByteArray before; // what stands before it on its line, unquoted and decoded, trimmed
    QByteArray above;  // the last line with text above it in its mail, unquoted and decoded
    QByteArray sender; // the From: header of the mail it is in, as written
};

// Picks validation codes out of text fed line by line: a code typed or pasted
// by itself, a list, one saved mail or a whole mailbox, as the keeper and the
// board's import read them alike.
//
// A code begins anywhere on a line, where a digit follows no letter, digit or
// point: digits, "x", digits and points, "x", hexadecimal digits of either case.
// Hexadecimal words after it on its line, then on the lines below, carry it on
// (a mail program wrapped it) until it reads back as a code the game wrote; a
// blank line or a line of anything else ends it. Mail quoting ("> ", any depth)
// is undone first, then quoted-printable soft breaks and "=XX" in every body that
// is not base64; base64 bodies (Content-Transfer-Encoding, in a mail or a MIME
// part) are decoded and read the same way. Headers are followed where a mail
// begins: the start of the text, an mbox "From " line, a "From:" line, a MIME
// boundary. A code met again, as in a reply quoting it, is found once.
class CodeFinder {
  public:
    // One line, without its line break; a trailing "\r" is dropped.
    void addLine(QByteArrayView line);
    // The end of the text: a code still open is complete.
    void finish();
    // The codes found so far, in the order they began; each is handed out once.
    QList<FoundCode> takeFound();

  private:
    // Where each input line begins within a line of text joined from several.
    using Origins = std::vector<std::pair<qsizetype, int>>;

    // An mbox separator ends every multipart; a "From:" line keeps them.
    void startMail(bool mboxSeparator);
    bool headerLine(QByteArrayView line);
    void endHeader();
    void endHeaders();
    bool boundary(QByteArrayView line);
    void bodyLine(QByteArrayView line, int number);
    void base64Line(QByteArrayView line, int number);
    void endBody();
    void textLine(QByteArrayView text, const Origins& origins);
    void close();

    int m_lines = 0;
    // Headers of the mail or MIME part being read.
    bool m_inHeaders = true;
    bool m_mailHeaders = true; // a mail's own, not a part's
    QByteArray m_header;       // one header, unfolded
    bool m_base64Part = false; // what the headers so far declare
    bool m_base64 = false;     // the body being read
    std::vector<QByteArray> m_boundaries;
    QByteArray m_sender;
    // A body line ending in a soft break, waiting for the rest.
    QByteArray m_soft;
    Origins m_softOrigins;
    // Base64: characters short of a group of four, and a decoded line so far.
    QByteArray m_base64Rest;
    QByteArray m_decoded;
    int m_decodedLine = 0;
    // The text layer.
    QByteArray m_above;
    FoundCode m_open;
    bool m_isOpen = false;
    QList<FoundCode> m_found;
    std::set<QByteArray> m_seen;
};

} // namespace scoring
