// SPDX-License-Identifier: MIT
#include "board/game_files.h"

#include <QDir>
#include <QFile>

#include <array>

namespace board {

namespace {

struct Known {
    const char* name;
    const char* type;
};

constexpr std::array<Known, 6> kFiles = {{
    {"quillorn.html", "text/html; charset=utf-8"},
    {"quillorn.js", "text/javascript; charset=utf-8"},
    {"quillorn.wasm", "application/wasm"},
    {"quillorn_page.js", "text/javascript; charset=utf-8"},
    {"quillorn_page.css", "text/css; charset=utf-8"},
    {"quillorn_clock.js", "text/javascript; charset=utf-8"},
}};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

const char* const GameFiles::kPolicy =
    "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self'; "
    "style-src 'self'; img-src 'self' data: blob:; connect-src 'self'; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'none'";

GameFiles::GameFiles(const QString& dir)
{
    const QDir folder(dir);
    for (const Known& k : kFiles) {
        const QString path = folder.filePath(QString::fromLatin1(k.name));
        QByteArray plain = readAll(path);
        if (plain.isEmpty()) continue;
        m_files.emplace(k.name,
                        File{k.type, std::move(plain), readAll(path + QStringLiteral(".gz"))});
    }
    // Without its page the rest is of no use.
    if (!m_files.contains("quillorn.html")) m_files.clear();
}

std::optional<Reply> GameFiles::reply(std::string_view name, bool gzip) const
{
    const auto it = m_files.find(name.empty() ? std::string_view("quillorn.html") : name);
    if (it == m_files.end()) return std::nullopt;
    const File& f = it->second;
    Reply r{200, f.type, f.plain};
    r.policy = kPolicy;
    // The names carry no version: a cache asks again each time, and the
    // next release is picked up at once.
    if (!f.gzip.isEmpty()) {
        r.headers = "Vary: Accept-Encoding\r\n";
        if (gzip) {
            r.body = f.gzip;
            r.headers += "Content-Encoding: gzip\r\n";
        }
    }
    return r;
}

bool acceptsGzip(std::string_view value)
{
    // A list of codings, each perhaps with a weight; "gzip;q=0" refuses it.
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        std::string_view item = value.substr(0, comma);
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        const std::size_t semi = item.find(';');
        const std::string_view coding = trimmed(item.substr(0, semi));
        if (coding != "gzip" && coding != "x-gzip" && coding != "*") continue;
        if (semi == std::string_view::npos) return true;
        std::string_view weight = trimmed(item.substr(semi + 1));
        if (!weight.starts_with("q=")) return true;
        weight.remove_prefix(2);
        // Zero in any spelling (0, 0.0, 0.000) refuses.
        if (weight.find_first_not_of("0.") != std::string_view::npos) return true;
    }
    return false;
}

} // namespace board
