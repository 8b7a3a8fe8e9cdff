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
// copy beside each, so a request never waits for the disk. Only these names
// are served; anything else under /play/ is not found.
class GameFiles {
  public:
    // Reads what there is of the files in `dir`; a missing folder leaves none.
    explicit GameFiles(const QString& dir);

    bool empty() const { return m_files.empty(); }
    // A file's reply by its name under /play/ ("" is the page), compressed
    // when the client takes gzip; nothing for an unknown name.
    std::optional<Reply> reply(std::string_view name, bool gzip) const;

    // The policy the page runs under: its own scripts and wasm, no inline
    // script, no eval, nothing from elsewhere.
    static const char* const kPolicy;

  private:
    struct File {
        const char* type;
        QByteArray plain;
        QByteArray gzip;
    };
    std::map<std::string, File, std::less<>> m_files;
};

// Whether an Accept-Encoding header's value takes gzip.
bool acceptsGzip(std::string_view acceptEncoding);

} // namespace board
