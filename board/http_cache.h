// SPDX-License-Identifier: MIT
#pragma once

#include "board/service.h"

#include <QByteArrayView>

#include <string>
#include <string_view>

namespace board {

// A strong entity tag for a body: a hash of its bytes, quoted, so that the
// same page gets the same tag on every start of the board.
std::string entityTag(QByteArrayView body);

// Whether an If-None-Match value names `tag` or is "*". The field compares
// weakly: W/"x" names "x".
bool noneMatchNames(std::string_view ifNoneMatch, std::string_view tag);

// For a GET or HEAD: a 200 gets a tag (its own, or one of its body), and
// becomes a bodiless 304 when the client already holds that tag.
void revalidate(Reply& reply, std::string_view ifNoneMatch);

} // namespace board
