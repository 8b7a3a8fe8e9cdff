// SPDX-License-Identifier: MIT
#pragma once

#include "board/store.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace board {

// The answer of scores.json, written straight into bytes: building it as a
// QJsonObject first cost more than reading the page. The bytes are the same
// as QJsonDocument's compact form, keys in its (sorted) order.
QByteArray scoresJson(const Store::Page& page, int limit, const std::optional<RankKey>& after,
                      const QString& afterText, qint64 offset);

// `text` as a JSON string, quoted and escaped as QJsonDocument does it: the
// ASCII controls, '"' and '\\' escaped, a lone surrogate as \uXXXX, the rest
// in UTF-8.
void appendJsonString(QByteArray& out, QStringView text);

// The page's end as a cursor: score, time in ms and id, the ranking order's
// key, so that the next page starts right after it even once it has gone.
QString cursor(const RankKey& key);

} // namespace board
