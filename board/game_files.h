// SPDX-License-Identifier: MIT
#pragma once

#include "board/service.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace board {

// The game built for browsers (the quillorn-web package), served at /play/:
// the page's files, read into memory once at start with the precompressed
// copies beside each, so a request never waits for the disk. Only the
// folder's own files of the page's kinds are served; anything else under
// /play/ is not found.
//
// A name that carries a hash of its content (quillorn.0123abcd89.wasm) never
// changes its bytes, so a cache keeps it for a year without asking; the page,
// its loader, the service worker and the manifest keep their names and are
// asked for each time, answered by a 304 while they are unchanged.
class GameFiles {
  public:
    // Reads what there is of the files in `dir`; a missing folder leaves none.
    explicit GameFiles(const QString& dir);

    bool empty() const { return m_files.empty(); }
    // A file's reply by its name under /play/ ("" is the page), in the
    // smallest coding the client's Accept-Encoding takes; nothing for an
    // unknown name.
    std::optional<Reply> reply(std::string_view name, std::string_view acceptEncoding) const;

    // Whether a file name carries its content's hash: a part of eight or more
    // hexadecimal digits between two dots.
    static bool hashedName(std::string_view name);

    // The policy the page runs under: its own scripts and wasm, no inline
    // script, no eval, nothing from elsewhere.
    static const char* const kPolicy;
    // What the page served by the board holds in its head: the board's own
    // addresses are those of the page's origin.
    static const char* const kBoardMark;

  private:
    struct Copy {
        QByteArray body;
        std::string etag;
    };
    struct File {
        const char* type;
        bool immutable;
        Copy plain, gzip, brotli;
    };
    std::map<std::string, File, std::less<>> m_files;
};

// Whether an Accept-Encoding header's value takes a coding ("gzip", "br").
bool acceptsCoding(std::string_view acceptEncoding, std::string_view coding);
inline bool acceptsGzip(std::string_view acceptEncoding)
{
    return acceptsCoding(acceptEncoding, "gzip");
}

} // namespace board
