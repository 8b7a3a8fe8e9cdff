// SPDX-License-Identifier: MIT
#include "platform/font_check.h"

#include <QFont>
#include <QFontInfo>

namespace platform {

std::optional<QString> arialStandInWithOtherMetrics()
{
    // The same font as the windows' own, so the match is made once for both.
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setStyleHint(QFont::SansSerif);
    const QString family = QFontInfo(font).family();
    // Liberation Sans and Arimo are drawn to Arial's widths and heights.
    for (const char* compatible : {"Arial", "Liberation Sans", "Arimo"})
        if (family.compare(QLatin1String(compatible), Qt::CaseInsensitive) == 0)
            return std::nullopt;
    return family;
}

} // namespace platform
