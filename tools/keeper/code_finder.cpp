// SPDX-License-Identifier: MIT
#include "code_finder.h"

#include "scoring/validation_code.h"

#include <QList>

#include <algorithm>
#include <utility>

namespace keeper {

namespace {

namespace validation = scoring;

// Far past any code: a run of hexadecimal lines (a dump) stops growing here, and the
// code is read as malformed.
constexpr qsizetype kMaxJoined = 8 * validation::kMaxWorkingLength;
// The random digits alone fill this many; a shorter word is something else, such as
// a size written 1920x1080x32.
constexpr qsizetype kMinHexDigits = 2 * (validation::kLeadingDigits + validation::kTrailingDigits);

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
// Upper case as the game writes it; lower case only inside a code's first word,
// since short lower-case words ("a", "bad", "face") are common in mail.
bool isUpperHex(char c)
{
    return isDigit(c) || (c >= 'A' && c <= 'F');
}
bool isHex(char c)
{
    return isUpperHex(c) || (c >= 'a' && c <= 'f');
}

// The length of the hexadecimal part when word is a code's first word, else -1.
qsizetype headHexDigits(QByteArrayView word)
{
    qsizetype i = 0;
    const qsizetype n = word.size();
    const auto run = [&](auto accept) {
        const qsizetype start = i;
        while (i < n && accept(word[i]))
            ++i;
        return i - start;
    };
    if (run(isDigit) == 0 || i == n || word[i++] != 'x') return -1;
    if (run([](char c) { return isDigit(c) || c == '.'; }) == 0 || i == n || word[i++] != 'x')
        return -1;
    const qsizetype hex = run(isHex);
    return i == n ? hex : -1;
}

bool allUpperHex(QByteArrayView word)
{
    return std::all_of(word.begin(), word.end(), isUpperHex);
}

QList<QByteArrayView> words(QByteArrayView line)
{
    QList<QByteArrayView> out;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        if (i > start) out.append(line.sliced(start, i - start));
    }
    return out;
}

// The line without the quote markers of a reply ("> > ").
QByteArrayView unquoted(QByteArrayView line)
{
    qsizetype i = 0;
    while (i < line.size() && (isBlank(line[i]) || line[i] == '>'))
        ++i;
    return line.sliced(i);
}

} // namespace

void CodeFinder::addLine(QByteArrayView line)
{
    ++m_lines;
    if (line.endsWith('\r')) line.chop(1);
    if (m_softBroken.isEmpty()) m_softBrokenLine = m_lines;
    if (line.endsWith('=')) {
        // A mailbox line has at most 998 bytes; a longer run of soft breaks is no mail.
        if (m_softBroken.size() < 64 * 1024) m_softBroken.append(line.chopped(1));
        return;
    }
    if (m_softBroken.isEmpty()) {
        scan(line, m_lines);
        return;
    }
    m_softBroken.append(line);
    const QByteArray joined = std::exchange(m_softBroken, {});
    scan(joined, m_softBrokenLine);
}

void CodeFinder::finish()
{
    if (!m_softBroken.isEmpty()) scan(std::exchange(m_softBroken, {}), m_softBrokenLine);
    close();
}

QList<FoundCode> CodeFinder::takeFound()
{
    return std::exchange(m_found, {});
}

void CodeFinder::scan(QByteArrayView line, int number)
{
    const QList<QByteArrayView> all = words(unquoted(line));
    // A line of hexadecimal words only carries on a code left open above it.
    const auto hexOnly = [](const QList<QByteArrayView>& ws, qsizetype from) {
        return from < ws.size() && std::all_of(ws.begin() + from, ws.end(), allUpperHex);
    };
    const auto extend = [this](const QList<QByteArrayView>& ws, qsizetype from) {
        for (qsizetype i = from; i < ws.size(); ++i)
            if (m_open.code.size() < kMaxJoined)
                m_open.code.append(ws[i].first(std::min(ws[i].size(), kMaxJoined)));
    };
    if (m_isOpen && hexOnly(all, 0)) {
        extend(all, 0);
        return;
    }
    close();
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (headHexDigits(all[i]) < 0) continue;
        close();
        m_open = {all[i].toByteArray(), number};
        m_isOpen = true;
        if (hexOnly(all, i + 1)) {
            extend(all, i + 1);
            return; // open still: the code may go on on the next line
        }
        if (i + 1 == all.size()) return;
        close();
    }
}

void CodeFinder::close()
{
    if (!m_isOpen) return;
    m_isOpen = false;
    const QByteArray& code = m_open.code;
    const qsizetype secondX = code.indexOf('x', code.indexOf('x') + 1);
    if (code.size() - secondX - 1 < kMinHexDigits) return;
    if (m_seen.insert(code).second) m_found.append(std::move(m_open));
}

} // namespace keeper
