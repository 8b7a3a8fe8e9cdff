// SPDX-License-Identifier: MIT
// The white bit values 128 ... 1 over the bit columns.
#include "ui/art/painters.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

namespace ui::art {

namespace {

// Hand-set 5 x 7 digits for one-to-one screens, where a 9-pixel outline font blurs;
// denser screens get the outline font. Only the digits of the bit values are needed.
struct PixelDigit {
    char digit;
    // Rows run from top to bottom, and only '#' paints a pixel. The drawing loop reads exactly
    // seven rows of five characters, so a shorter row would be read past its end.
    const char* rows[7];
};
// clang-format off
constexpr PixelDigit kPixelDigits[] = {
    {'1', {"..##.", ".###.", "..##.", "..##.", "..##.", "..##.", ".####"}},
    {'2', {".###.", "##.##", "...##", "..##.", ".##..", "##...", "#####"}},
    {'3', {"####.", "...##", "...##", ".###.", "...##", "...##", "####."}},
    {'4', {"...##", "..###", ".#.##", "#..##", "#####", "...##", "...##"}},
    {'6', {"..##.", ".##..", "##...", "####.", "##.##", "##.##", ".###."}},
    {'8', {".###.", "##.##", "##.##", ".###.", "##.##", "##.##", ".###."}},
};
// clang-format on

void paintPixelText(QPainter& p, int left, int top, const QString& text, const QColor& colour)
{
    // Each character takes a cell of 6 pixels, 5 for the glyph and 1 for the gap; one without a
    // glyph leaves its cell blank.
    for (int n = 0; n < text.size(); ++n)
        for (const PixelDigit& glyph : kPixelDigits) {
            if (glyph.digit != text[n].toLatin1()) continue;
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 5; ++x)
                    if (glyph.rows[y][x] == '#')
                        p.fillRect(QRect(left + 6 * n + x, top + y, 1, 1), colour);
        }
}

} // namespace

void paintBitValues(QPainter& p)
{
    const QColor shadow(0, 0, 30, 170);
    if (ratioOf(p) < 1.2) {
        for (int k = 0; k < 8; ++k) {
            const QString text = QString::number(128 >> k);
            // n digits are 6n - 1 pixels wide, without the last gap. "128" is 17 wide, so it
            // starts at 9 - 8 = 1 and covers pixels 1 to 17, centred on pixel 9.
            const int left = 9 + 32 * k - (6 * int(text.size()) - 1) / 2;
            paintPixelText(p, left + 1, 2, text, shadow);
            paintPixelText(p, left, 1, text, Qt::white);
        }
        return;
    }
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(10);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    const qreal digitHeight = metrics.tightBoundingRect(QStringLiteral("0123456789")).height();
    // Centres the digits in the top 9 pixels, leaving room for the shadow: a height of 7 gives
    // baseline 8.
    const qreal baseline = (9 + digitHeight) / 2;
    for (int k = 0; k < 8; ++k) {
        const QString text = QString::number(128 >> k);
        // 9.5 is the middle of pixel 9, so both branches centre on the same columns.
        const qreal left = 9.5 + 32 * k - metrics.horizontalAdvance(text) / 2;
        p.setPen(shadow);
        p.drawText(QPointF(left + 0.75, baseline + 0.75), text);
        p.setPen(Qt::white);
        p.drawText(QPointF(left, baseline), text);
    }
}

} // namespace ui::art
