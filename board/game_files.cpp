// SPDX-License-Identifier: MIT
#include "board/game_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <array>

namespace board {

namespace {

// Holds the browser game's files in memory and answers requests for them. The constructor reads a
// folder once, takes only names whose ending is in the type table, and stores each file under its
// name with an entity tag and whatever compressed copies lie beside it. reply() then looks a name
// up, lets acceptsCoding() choose between the copies, and builds the headers to match the copy
// chosen. Nothing changes the map after construction, so a file replaced on disk is served only by
// a new GameFiles.
struct Kind {
    const char* extension;
    const char* type;
};

// clang-format off
constexpr std::array<Kind, 8> kKinds = {{
    {".html",        "text/html; charset=utf-8"},
    {".js",          "text/javascript; charset=utf-8"},
    {".wasm",        "application/wasm"},
    {".css",         "text/css; charset=utf-8"},
    {".svg",         "image/svg+xml"},
    {".png",         "image/png"},
    {".ico",         "image/x-icon"},
    {".webmanifest", "application/manifest+json"},
}};
// clang-format on

constexpr const char* kImmutable = "public, max-age=31536000, immutable";

// Null for an ending the table lacks. This also keeps "x.js.gz" from becoming an entry of its own,
// since it ends in none of the listed extensions.
const char* typeOf(std::string_view name)
{
    for (const Kind& k : kKinds)
        if (name.ends_with(k.extension)) return k.type;
    return nullptr;
}

// A file that cannot be opened and one without content look the same to the caller, which takes an
// empty result as "not there".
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

// Lower case only, and true for an empty view, so hashedName() tests the length as well.
bool isHex(std::string_view s)
{
    return s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

} // namespace

const char* const GameFiles::kPolicy =
    "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self'; "
    "style-src 'self'; img-src 'self' data: blob:; connect-src 'self'; manifest-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

const char* const GameFiles::kBoardMark = "<meta name=\"quillorn-board\" content=\"/\">\n";

bool GameFiles::hashedName(std::string_view name)
{
    std::size_t dot = name.find('.');
    while (dot != std::string_view::npos) {
        const std::size_t next = name.find('.', dot + 1);
        // A part counts only between two dots: "quillorn.0123abcd89.wasm" yields "0123abcd89", ten
        // digits, while "quillorn.html" has no second dot and ends here.
        if (next == std::string_view::npos) return false;
        const std::string_view part = name.substr(dot + 1, next - dot - 1);
        if (part.size() >= 8 && isHex(part)) return true;
        dot = next;
    }
    return false;
}

GameFiles::GameFiles(const QString& dir)
{
    const QDir folder(dir);
    const QStringList names = folder.entryList(QDir::Files | QDir::Readable);
    for (const QString& entry : names) {
        const std::string name = entry.toStdString();
        const char* type = typeOf(name);
        if (!type || name.starts_with('.')) continue;
        const QString path = folder.filePath(entry);
        QByteArray plain = readAll(path);
        if (plain.isEmpty()) continue;
        File f{type, hashedName(name), {}, {}, {}};
        if (name == "quillorn.html") {
            // The page learns here that the board serves it; its compressed
            // copies lack the mark, and the page is small.
            const qsizetype head = plain.indexOf("</head>");
            // Inserted before the hash below is taken, so the tag covers the bytes really sent. A
            // page without "</head>" gets the mark at its start.
            plain.insert(head < 0 ? 0 : head, kBoardMark);
        } else {
            // A missing copy leaves an empty body, which reply() takes as "not offered".
            f.gzip.body = readAll(path + QStringLiteral(".gz"));
            f.brotli.body = readAll(path + QStringLiteral(".br"));
        }
        // Twenty hexadecimal digits are 80 bits of the hash. It must be taken before `plain` is
        // moved away below; the suffixes then give each coding its own tag, as strong tags must
        // differ where the bytes do.
        const std::string tag = QCryptographicHash::hash(plain, QCryptographicHash::Sha256)
                                    .toHex()
                                    .left(20)
                                    .toStdString();
        f.plain = {std::move(plain), '"' + tag + '"'};
        f.gzip.etag = '"' + tag + ".gz\"";
        f.brotli.etag = '"' + tag + ".br\"";
        m_files.emplace(name, std::move(f));
    }
    // Without its page the rest is of no use.
    if (!m_files.contains("quillorn.html")) m_files.clear();
}

std::optional<Reply> GameFiles::reply(std::string_view name, std::string_view acceptEncoding) const
{
    const auto it = m_files.find(name.empty() ? std::string_view("quillorn.html") : name);
    if (it == m_files.end()) return std::nullopt;
    const File& f = it->second;
    const Copy* copy = &f.plain;
    const char* coding = nullptr;
    // Brotli is tried first. A client's weights can refuse a coding but do not rank one above the
    // other.
    if (!f.brotli.body.isEmpty() && acceptsCoding(acceptEncoding, "br")) {
        copy = &f.brotli;
        coding = "br";
    } else if (!f.gzip.body.isEmpty() && acceptsCoding(acceptEncoding, "gzip")) {
        copy = &f.gzip;
        coding = "gzip";
    }
    Reply r{200, f.type, copy->body};
    r.policy = kPolicy;
    r.cacheControl = f.immutable ? kImmutable : "no-cache";
    r.etag = copy->etag;
    // Sent even with the plain copy, so that a shared cache keeps the codings apart.
    if (!f.gzip.body.isEmpty() || !f.brotli.body.isEmpty()) r.headers = "Vary: Accept-Encoding\r\n";
    if (coding) r.headers += std::string("Content-Encoding: ") + coding + "\r\n";
    return r;
}

bool acceptsCoding(std::string_view value, std::string_view wanted)
{
    // A list of codings, each perhaps with a weight; "gzip;q=0" refuses it.
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        std::string_view item = value.substr(0, comma);
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        const std::size_t semi = item.find(';');
        const std::string_view coding = trimmed(item.substr(0, semi));
        // "*" stands for any coding, and "x-gzip" is the old name of gzip.
        if (coding != wanted && coding != "*" && !(wanted == "gzip" && coding == "x-gzip"))
            continue;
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
