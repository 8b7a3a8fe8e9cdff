// SPDX-License-Identifier: MIT
#pragma once

class QCoreApplication;

namespace app {

// Installs the catalogue of the player's language: the first of the locale's
// languages that has one. C, English and any language without a catalogue
// keep the texts as they are, in English. Every language reads left to right,
// as the bits do (128 ... 1).
void installTranslation(QCoreApplication& application);

} // namespace app
