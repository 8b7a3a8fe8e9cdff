// SPDX-License-Identifier: MIT
#pragma once

#include "scoring/version.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace board::testing {

// A validation code as the game writes it at the end of a game.
struct Played {
    int score = 95;
    QString time = QStringLiteral("300.5"); // as "###0.###" writes it
    QDate date = QDate(2026, 12, 1);
    int keyboard = 75;
    QString version = QStringLiteral(QUILLORN_VERSION);
};

// `seed` picks the random digits, so one seed per code makes distinct codes.
QString makeCode(const Played& played, std::uint32_t seed = 1);

// The same code with one hexadecimal digit of its record changed.
QString tampered(const QString& code);

} // namespace board::testing
