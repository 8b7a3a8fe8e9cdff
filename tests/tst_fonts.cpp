// SPDX-License-Identifier: MIT
// The windows are laid out for Arial's metrics. Whatever the system calls the
// face a control gets for Arial (Liberation Sans on Linux, Arial on Windows),
// its advance widths must be Arial's: a serif or wider stand-in clips the texts.
#include "platform/form.h"
#include "platform/label.h"
#include "platform/look.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>

class TstFonts : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void advancesAreArials_data();
    void advancesAreArials();
};

void TstFonts::advancesAreArials_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");
    // The advance in Arial's design units, 2048 to the em, without kerning.
    QTest::addColumn<int>("units");
    QTest::newRow("regular letters") << false << QStringLiteral("Quillorn") << 7057;
    QTest::newRow("regular digits") << false << QStringLiteral("0123456789") << 11390;
    QTest::newRow("regular caption") << false << QStringLiteral("Submit") << 6374;
    QTest::newRow("bold letters") << true << QStringLiteral("Quillorn") << 7850;
    QTest::newRow("bold digits") << true << QStringLiteral("0123456789") << 11390;
}

void TstFonts::advancesAreArials()
{
    QFETCH(bool, bold);
    QFETCH(QString, text);
    QFETCH(int, units);
    platform::Form form(platform::Form::Scale::Pixel);
    platform::Label label(form, text);
    label.applyLook(platform::Look{.bold = bold});
    QFont font = label.widget()->font();
    // One pixel per design unit, so hinting and rounding cannot hide a wrong face.
    font.setPixelSize(2048);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    QVERIFY2(qAbs(advance - units) <= units / 100.0,
             qPrintable(QStringLiteral("%1 advances %2 in %3, Arial %4")
                            .arg(text)
                            .arg(advance)
                            .arg(QFontInfo(font).family())
                            .arg(units)));
}

QTEST_MAIN(TstFonts)
#include "tst_fonts.moc"
