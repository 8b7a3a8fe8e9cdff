// SPDX-License-Identifier: MIT
#include "scoring/code_finder.h"

#include "scoring/validation_code.h"

#include <algorithm>

namespace scoring {

namespace {

// Far past any code: a run of hexadecimal lines (a dump) below a code that never
// reads back stops growing it here, and it is read as malformed.
constexpr qsizetype kMaxJoined = 8 * kMaxWorkingLength;
// The random digits alone fill this many; a shorter word is something else, such as
// a size written 1920x1080x32.
constexpr qsizetype kMinHexDigits = 2 * (kLeadingDigits + kTrailingDigits);
// A mail's line has at most 998 bytes; joined lines past this are no mail.
constexpr qsizetype kMaxText = 64 * 1024;
// Nested multiparts deeper than this are no mail either.
constexpr std::size_t kMaxBoundaries = 16;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool isAsciiAlnum(char c) { return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isBase64(char c) { return isAsciiAlnum(c) || c == '+' || c == '/' || c == '='; }
int hexValue(char c)
{
    if (isDigit(c)) return c - '0';
    return (c | 0x20) - 'a' + 10;
}

QByteArray upperCase(QByteArrayView s)
{
    QByteArray out = s.toByteArray();
    for (char& c : out)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

QByteArrayView trimmed(QByteArrayView s)
{
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.sliced(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

// Without the quote markers of a reply ("> > ").
QByteArrayView unquoted(QByteArrayView line)
{
    while (!line.isEmpty() && (isBlank(line.front()) || line.front() == '>'))
        line = line.sliced(1);
    return line;
}

// "=XX" as the byte it stands for; a "=" before anything else stays.
QByteArray fromQuotedPrintable(QByteArrayView s)
{
    QByteArray out;
    out.reserve(s.size());
    for (qsizetype from = 0;;) {
        const qsizetype at = s.indexOf('=', from);
        if (at < 0) return out.append(s.sliced(from));
        out.append(s.sliced(from, at - from));
        if (at + 2 < s.size() && isHex(s[at + 1]) && isHex(s[at + 2])) {
            out.append(static_cast<char>(hexValue(s[at + 1]) * 16 + hexValue(s[at + 2])));
            from = at + 3;
        } else {
            out.append('=');
            from = at + 1;
        }
    }
}

// Where the head of a code that begins at `at` ends, or -1: digits, "x", digits
// and points, "x", hexadecimal digits.
qsizetype headEnd(QByteArrayView s, qsizetype at)
{
    if (!isDigit(s[at]) || (at > 0 && (isAsciiAlnum(s[at - 1]) || s[at - 1] == '.'))) return -1;
    qsizetype i = at;
    const qsizetype n = s.size();
    const auto run = [&](auto accept) {
        const qsizetype start = i;
        while (i < n && accept(s[i]))
            ++i;
        return i - start;
    };
    if (run(isDigit) == 0 || i == n || s[i++] != 'x') return -1;
    if (run([](char c) { return isDigit(c) || c == '.'; }) == 0 || i == n || s[i++] != 'x')
        return -1;
    run(isHex);
    return i;
}

qsizetype hexDigitsOf(QByteArrayView code)
{
    return code.size() - code.indexOf('x', code.indexOf('x') + 1) - 1;
}

// A line that holds a code is text, whatever it looks like ("Ann: 95x...").
bool holdsCode(QByteArrayView s)
{
    for (qsizetype i = 0; i < s.size(); ++i)
        if (const qsizetype end = headEnd(s, i);
            end >= 0 && hexDigitsOf(s.sliced(i, end - i)) >= kMinHexDigits)
            return true;
    return false;
}

// "Name: value", the name printable ASCII without blanks.
bool isHeader(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    return colon > 0 && std::all_of(line.begin(), line.begin() + colon,
                                    [](char c) { return c > ' ' && c <= '~'; });
}

// The line an mbox puts before each mail: "From sender Mon Dec 21 10:00:00 2026".
bool isMboxFrom(QByteArrayView line)
{
    const QByteArrayView t = trimmed(line);
    return line.startsWith("From ") && t.size() > 10 &&
           std::all_of(t.end() - 4, t.end(), isDigit) && t[t.size() - 5] == ' ';
}

bool complete(QByteArrayView code) { return decode(code).ok(); }

} // namespace

void CodeFinder::addLine(QByteArrayView line)
{
    ++m_lines;
    if (line.endsWith('\r')) line.chop(1);
    // A "From:" line where a body was being read begins the next mail, as when
    // mails are saved one after the other without mbox separators; inside a
    // multipart it is more likely a forwarded mail's, so its parts go on.
    const bool mbox = isMboxFrom(line);
    if (mbox || (!m_inHeaders && line.startsWith("From:"))) {
        endBody();
        startMail(mbox);
        if (mbox) return;
    }
    if (m_inHeaders && headerLine(line)) return;
    bodyLine(line, m_lines);
}

void CodeFinder::finish() { endBody(); }

QList<FoundCode> CodeFinder::takeFound() { return std::exchange(m_found, {}); }

void CodeFinder::startMail(bool mboxSeparator)
{
    m_inHeaders = true;
    m_mailHeaders = true;
    m_header.clear();
    m_base64Part = false;
    m_base64 = false;
    if (mboxSeparator) m_boundaries.clear();
    m_sender.clear();
    m_above.clear();
}

// False when the line is no header after all: the body begins with it.
bool CodeFinder::headerLine(QByteArrayView line)
{
    if (line.isEmpty()) {
        endHeaders();
        return true;
    }
    if ((line.front() == ' ' || line.front() == '\t') && !m_header.isEmpty()) {
        if (m_header.size() < kMaxText) m_header.append(' ').append(trimmed(line));
        return true;
    }
    if (isHeader(line) && !holdsCode(line)) {
        endHeader();
        m_header = line.toByteArray();
        return true;
    }
    endHeaders();
    return false;
}

void CodeFinder::endHeader()
{
    const QByteArray header = std::exchange(m_header, {});
    const qsizetype colon = header.indexOf(':');
    if (colon < 0) return;
    const QByteArray name = header.first(colon).toLower();
    const QByteArrayView value = trimmed(QByteArrayView(header).sliced(colon + 1));
    if (name == "from" && m_mailHeaders) {
        m_sender = value.toByteArray();
    } else if (name == "content-transfer-encoding") {
        m_base64Part = value.toByteArray().toLower().startsWith("base64");
    } else if (name == "content-type") {
        const qsizetype at = value.toByteArray().toLower().indexOf("boundary=");
        if (at < 0 || m_boundaries.size() >= kMaxBoundaries) return;
        QByteArrayView b = value.sliced(at + 9);
        if (b.startsWith('"')) {
            b = b.sliced(1);
            b = b.first(std::max<qsizetype>(0, b.indexOf('"')));
        } else {
            const auto end =
                std::find_if(b.begin(), b.end(), [](char c) { return c == ';' || isBlank(c); });
            b = b.first(end - b.begin());
        }
        if (!b.isEmpty()) m_boundaries.push_back(b.toByteArray());
    }
}

void CodeFinder::endHeaders()
{
    endHeader();
    m_inHeaders = false;
    m_base64 = std::exchange(m_base64Part, false);
}

// A MIME boundary ends the part before it; "--boundary--" ends its multipart.
bool CodeFinder::boundary(QByteArrayView line)
{
    if (m_boundaries.empty() || !line.startsWith("--")) return false;
    const QByteArrayView rest = trimmed(line.sliced(2));
    for (auto b = m_boundaries.rbegin(); b != m_boundaries.rend(); ++b) {
        const bool closing = rest == *b + "--";
        if (rest != *b && !closing) continue;
        endBody();
        if (closing) {
            m_boundaries.erase(std::next(b).base(), m_boundaries.end());
            m_base64 = false;
        } else {
            m_boundaries.erase(b.base(), m_boundaries.end());
            m_inHeaders = true;
            m_mailHeaders = false;
        }
        return true;
    }
    return false;
}

void CodeFinder::bodyLine(QByteArrayView line, int number)
{
    if (boundary(line)) return;
    if (m_base64) {
        base64Line(line, number);
        return;
    }
    // Quoting is undone line by line, then the soft breaks of quoted-printable
    // (blanks before the "=" are the encoder's padding) and its "=XX".
    QByteArrayView text = unquoted(line);
    QByteArrayView end = text;
    while (!end.isEmpty() && isBlank(end.back()))
        end.chop(1);
    const bool soft = end.endsWith('=');
    if (m_soft.size() < kMaxText) {
        m_softOrigins.emplace_back(m_soft.size(), number);
        m_soft.append(fromQuotedPrintable(soft ? end.chopped(1) : text));
    }
    if (soft) return;
    const QByteArray joined = std::exchange(m_soft, {});
    const Origins origins = std::exchange(m_softOrigins, {});
    textLine(joined, origins);
}

void CodeFinder::base64Line(QByteArrayView line, int number)
{
    for (const char c : line)
        if (isBase64(c)) m_base64Rest.append(c);
    const qsizetype whole = m_base64Rest.size() / 4 * 4;
    if (whole == 0) return;
    const auto decoded = QByteArray::fromBase64Encoding(m_base64Rest.first(whole),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    m_base64Rest.remove(0, whole);
    if (!decoded) return;
    for (const char c : decoded.decoded) {
        if (m_decodedLine == 0) m_decodedLine = number;
        if (c != '\n') {
            if (m_decoded.size() < kMaxText) m_decoded.append(c);
            continue;
        }
        const QByteArray text = std::exchange(m_decoded, {});
        textLine(unquoted(text), {{0, std::exchange(m_decodedLine, 0)}});
    }
}

void CodeFinder::endBody()
{
    if (!m_softOrigins.empty()) {
        const QByteArray joined = std::exchange(m_soft, {});
        const Origins origins = std::exchange(m_softOrigins, {});
        textLine(joined, origins);
    }
    m_base64Rest.clear();
    if (m_decodedLine != 0) {
        const QByteArray text = std::exchange(m_decoded, {});
        textLine(unquoted(text), {{0, std::exchange(m_decodedLine, 0)}});
    }
    close();
}

void CodeFinder::textLine(QByteArrayView text, const Origins& origins)
{
    const auto lineAt = [&](qsizetype at) {
        int line = origins.front().second;
        for (const auto& [offset, number] : origins)
            if (offset <= at) line = number;
        return line;
    };
    // The hexadecimal words from `at` on carry the open code on while it is short
    // of a whole one. It stays open for the lines below when they took the rest
    // of this line and it is still short.
    struct Carried {
        qsizetype stop = 0;
        bool words = false;
        bool open = false;
    };
    const auto carryOn = [&](qsizetype at) {
        Carried c;
        for (;;) {
            while (at < text.size() && isBlank(text[at]))
                ++at;
            c.stop = at;
            const bool whole = complete(m_open.code) || m_open.code.size() >= kMaxJoined;
            if (at == text.size()) c.open = !whole;
            if (at == text.size() || whole) return c;
            qsizetype end = at;
            while (end < text.size() && !isBlank(text[end]))
                ++end;
            const QByteArrayView word = text.sliced(at, end - at);
            if (!std::all_of(word.begin(), word.end(), isHex)) return c;
            m_open.code.append(upperCase(word.first(std::min(word.size(), kMaxJoined))));
            c.words = true;
            at = end;
        }
    };

    qsizetype i = 0;
    if (m_isOpen) {
        const Carried c = carryOn(0);
        if (c.words && c.open) {
            m_above = trimmed(text).toByteArray();
            return;
        }
        close();
        i = c.stop;
    }
    while (i < text.size()) {
        const qsizetype end = headEnd(text, i);
        if (end < 0) {
            ++i;
            continue;
        }
        m_open = {upperCase(text.sliced(i, end - i)), lineAt(i),
                  trimmed(text.first(i)).toByteArray(), m_above, m_sender};
        m_isOpen = true;
        const Carried c = carryOn(end);
        if (c.open) break;
        close();
        i = c.stop;
    }
    if (!trimmed(text).isEmpty()) m_above = trimmed(text).toByteArray();
}

void CodeFinder::close()
{
    if (!m_isOpen) return;
    m_isOpen = false;
    if (hexDigitsOf(m_open.code) < kMinHexDigits) return;
    if (m_seen.insert(m_open.code).second) m_found.append(std::move(m_open));
}

} // namespace scoring
