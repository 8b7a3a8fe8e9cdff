// SPDX-License-Identifier: MIT
// The renderings the build ships must be the pictures the game would draw: a
// stale or misread rendering shows a wrong or torn title and background.
#include "ui/pictures.h"
#include "ui/prerendered.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>

#include <functional>

class TstPictures : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void shippedRenderingsAreThePicturesDrawn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qreal>("ratio");
        // Whether this platform's drawing must match to the pixel: text drawn by
        // another machine's font renderer differs at every glyph's edge.
        QTest::addColumn<bool>("exact");
#ifdef QUILLORN_ART_BAKED_ELSEWHERE
        constexpr bool textExact = false;
#else
        constexpr bool textExact = true;
#endif
        for (const qreal ratio : ui::prerendered::kRatios) {
            QTest::addRow("background at %g", ratio)
                << QString(ui::prerendered::kBackground) << ratio << true;
            QTest::addRow("title at %g", ratio)
                << QString(ui::prerendered::kTitle) << ratio << textExact;
        }
    }

    void shippedRenderingsAreThePicturesDrawn()
    {
        QFETCH(QString, name);
        QFETCH(qreal, ratio);
        QFETCH(bool, exact);
        const platform::Picture picture = name == QLatin1String(ui::prerendered::kTitle)
                                              ? ui::pictures::title()
                                              : ui::pictures::background();
        const QImage shipped = ui::prerendered::load(name, ratio);
        QVERIFY2(!shipped.isNull(), "the build ships this rendering");
        QCOMPARE(shipped.devicePixelRatio(), ratio);
        const QImage drawn = picture.render(ratio);
        QCOMPARE(shipped.size(), drawn.size());
        QCOMPARE(shipped.format(), drawn.format());
        if (exact) QVERIFY2(shipped == drawn, "every pixel as drawn");

        // What the windows paint: the pixmap made from it, read back.
        const QImage shown = picture.pixmap(ratio).toImage().convertToFormat(drawn.format());
        QVERIFY2(shown == shipped, "the pixmap shows the shipped pixels");
    }

    void noRenderingForOtherRatios()
    {
        QVERIFY(ui::prerendered::load(QString(ui::prerendered::kTitle), 1.5).isNull());
        QVERIFY(ui::prerendered::load(QStringLiteral("nothing"), 1.0).isNull());
    }
};

QTEST_MAIN(TstPictures)
#include "tst_pictures.moc"
