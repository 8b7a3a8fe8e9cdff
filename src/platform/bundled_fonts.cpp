// SPDX-License-Identifier: MIT
#include "platform/bundled_fonts.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace platform {

// Collects the families of the resource fonts, in file-name order, and offers them as substitutes
// for Arial.
void addBundledFonts()
{
    const QDir dir(QStringLiteral(":/bundled-fonts"));
    QStringList families;
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
        // A font that fails to load gets the id -1, which has no families, so it adds nothing.
        for (const QString& family : QFontDatabase::applicationFontFamilies(id))
            if (!families.contains(family)) families << family;
    }
    if (!families.isEmpty()) QFont::insertSubstitutions(QStringLiteral("Arial"), families);
}

} // namespace platform
