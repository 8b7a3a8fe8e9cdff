// SPDX-License-Identifier: MIT
// High-density screens: what the toolkit draws lies on whole device pixels, at
// whatever QT_SCALE_FACTOR the suite runs under (CTest runs it at 1, 1.5 and 2),
// and no label cuts off the ink of its text.
#include "main_fixture.h"
#include "platform/button.h"
#include "platform/form.h"
#include "ui/frm_graph.h"
#include "ui/frm_splash.h"
#include "ui/pictures.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <vector>

using platform::Form;

namespace {

qreal ratio() { return qApp->devicePixelRatio(); }
// Whole device pixels of one logical pixel, as the toolkit rounds them.
int line() { return std::max(1, qRound(ratio())); }
int dev(double logical) { return qRound(logical * ratio()); }

QImage shown(Form& form)
{
    form.show();
    if (!QTest::qWaitForWindowExposed(form.widget())) qWarning("window not exposed");
    return form.widget()->grab().toImage();
}

QString hex(QRgb c) { return QColor(c).name(); }

// Room around a label for ink that would be clipped, in logical pixels.
constexpr int kSpare = 20;

// The logical pixels a label's text inks, laid out as the label lays it out in
// its place (its contents) but unclipped, at the screen's device pixel ratio;
// the widget's own rectangle is at (kSpare, kSpare).
QRect inkOf(const QLabel& label)
{
    const qreal r = ratio();
    const QRect place = label.contentsRect().translated(kSpare, kSpare);
    QImage image(QSize(label.width() + 2 * kSpare, label.height() + 2 * kSpare) * r,
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(r);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(label.font());
    p.setPen(Qt::black);
    const int flags =
        int(label.alignment()) | Qt::TextDontClip | (label.wordWrap() ? Qt::TextWordWrap : 0);
    p.drawText(place, flags, label.text());
    p.end();
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) // the core of a glyph, not its faint rim
                ink |= QRect(QPoint(int(x / r), int(y / r)), QSize(1, 1));
    return ink;
}

} // namespace

class TstDensity : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { qInfo("device pixel ratio %g", ratio()); }

    // A face button's bevel is one logical pixel of whole device pixels on its
    // very edge, wherever the button falls between the device pixels.
    void bevelLiesOnTheButtonsEdge_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::newRow("even place") << 8 << 8; // on whole device pixels at 1.5
        QTest::newRow("odd place") << 41 << 9; // half way between them at 1.5
    }
    void bevelLiesOnTheButtonsEdge()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        Form form(Form::Scale::Pixel);
        form.setBackground(platform::kBlack);
        form.setClientSize(120 * 15, 80 * 15);
        platform::Button bit(form);
        bit.setPlace(left * 15, top * 15, 33 * 15, 39 * 15);
        bit.setPictureFace(platform::kRed);
        const QImage image = shown(form);
        const QColor face(Qt::red);
        const QRgb light = face.lighter(160).rgb(), dark = face.darker(250).rgb();
        const QRgb red = face.rgb(), black = qRgb(0, 0, 0);
        const int x0 = dev(left), y0 = dev(top), t = line();
        const int w = dev(left + 33) - x0, h = dev(top + 39) - y0;
        const int midX = x0 + w / 2, midY = y0 + h / 2;
        const auto at = [&](int x, int y) { return hex(image.pixel(x, y)); };
        QCOMPARE(at(midX, y0 - 1), hex(black));
        QCOMPARE(at(x0 - 1, midY), hex(black));
        for (int i = 0; i < t; ++i) {
            QCOMPARE(at(midX, y0 + i), hex(light));
            QCOMPARE(at(x0 + i, midY), hex(light));
            QCOMPARE(at(midX, y0 + h - 1 - i), hex(dark));
            QCOMPARE(at(x0 + w - 1 - i, midY), hex(dark));
        }
        QCOMPARE(at(midX, y0 + t), hex(red));
        QCOMPARE(at(x0 + t, midY), hex(red));
        QCOMPARE(at(midX, y0 + h - 1 - t), hex(red));
        QCOMPARE(at(x0 + w - 1 - t, midY), hex(red));
        // Nothing of the face beyond the dark edge.
        QCOMPARE(at(midX, y0 + h), hex(black));
        QCOMPARE(at(x0 + w, midY), hex(black));
    }

    // Kept lines are equally thick wherever they fall, the window's top edge too.
    void keptLinesAreEquallyThick_data()
    {
        QTest::addColumn<int>("yTwips");
        QTest::newRow("top edge") << 0;
        QTest::newRow("whole pixel") << 1695;
        QTest::newRow("a third") << 1700;
        QTest::newRow("two thirds") << 1705;
        QTest::newRow("half at 1.5") << 1710;
    }
    void keptLinesAreEquallyThick()
    {
        QFETCH(int, yTwips);
        Form form(Form::Scale::Twip);
        form.setClientSize(3000, 2000);
        form.line(QPointF(150, yTwips), QPointF(2850, yTwips));
        form.line(QPointF(1505, 0), QPointF(1505, 1800)); // upright, between pixels too
        const QImage image = shown(form);
        const QRgb ink = form.widget()->palette().color(QPalette::WindowText).rgb();
        const auto inkRows = [&](int x) {
            QList<int> rows;
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) == ink) rows << y;
            return rows;
        };
        for (int x : {dev(10), dev(50), dev(150), dev(190)}) {
            const QList<int> rows = inkRows(x);
            QCOMPARE(rows.size(), line());
            QVERIFY(rows.last() - rows.first() == line() - 1);
        }
        int inkColumns = 0;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, dev(60)) == ink) ++inkColumns;
        QCOMPARE(inkColumns, line());
    }

    // The sum panels' rings lie on whole device pixels: across the middle of the
    // frame every pixel has one ring's own colour, none a blend of two.
    void panelRingsLieOnWholePixels()
    {
        const QImage image = ui::pictures::redPanel().pixmap(ratio()).toImage();
        const QRgb bands[] = {qRgb(60, 0, 0),    qRgb(255, 175, 165), qRgb(255, 125, 110),
                              qRgb(255, 80, 65), qRgb(255, 40, 30),   qRgb(255, 0, 0)};
        const int y = image.height() / 2;
        for (int x = 0; x < dev(6); ++x) {
            int band = 0;
            while (band < 5 && x >= dev(band + 1))
                ++band;
            QCOMPARE(hex(image.pixel(x, y)), hex(bands[band]));
        }
    }

    // The bit faces' digits as sharp at this ratio as at 1x and 2x: the 0's two
    // strokes, across their straight middle, equally wide and hard-edged (at 1.5
    // the art's pixels, blocks of one and two device pixels in turn, made them
    // unequal), and a bit button shows the very face drawn afresh for this ratio.
    void bitFacesAreSharp_data()
    {
        QTest::addColumn<bool>("blue");
        QTest::newRow("red") << false;
        QTest::newRow("blue") << true;
    }
    void bitFacesAreSharp()
    {
        QFETCH(bool, blue);
        const platform::Picture zero = blue ? ui::pictures::blueBit0() : ui::pictures::redBit0();
        const QImage face = zero.pixmap(ratio()).toImage().convertToFormat(QImage::Format_ARGB32);
        const int y = dev(16);
        const QRgb ground = face.pixel(dev(3), y);
        // Runs of the digit across the row, inside the bevel.
        std::vector<std::pair<int, int>> runs;
        for (int x = dev(2); x < dev(25); ++x) {
            if (face.pixel(x, y) == ground) continue;
            if (runs.empty() || runs.back().second != x)
                runs.emplace_back(x, x + 1);
            else
                runs.back().second = x + 1;
        }
        QCOMPARE(runs.size(), std::size_t(2));
        QCOMPARE(runs[1].second - runs[1].first, runs[0].second - runs[0].first);
        // Hard edges: each stroke starts in the outline's own colour, no blend of
        // it and the ground.
        const QRgb outline = face.pixel(runs[0].first, y);
        QCOMPARE(hex(face.pixel(runs[1].first, y)), hex(outline));
        QVERIFY(qGray(outline) < qGray(ground) / 2);

        const bool whole = ratio() == std::floor(ratio());
        if (!whole) {
            const QImage fresh = zero.render(ratio()).convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(face == fresh, "the face shown is the face drawn for this ratio");
        }
        // What a button shows: the face, pixel for pixel, somewhere on it.
        Form form(Form::Scale::Pixel);
        form.setClientSize(60 * 15, 60 * 15);
        platform::Button bit(form);
        bit.setPlace(8 * 15, 8 * 15, 33 * 15, 39 * 15);
        bit.setPictureFace(blue ? platform::kBlue : platform::kRed);
        bit.setPicture(zero);
        // Without the focus mark, which lies over the face's edge.
        bit.widget()->setFocusPolicy(Qt::NoFocus);
        const QImage button =
            shown(form)
                .convertToFormat(QImage::Format_ARGB32)
                .copy(QRect(QPoint(dev(8), dev(8)), QPoint(dev(41) - 1, dev(47) - 1)));
        bool found = false;
        for (int oy = 0; !found && oy + face.height() <= button.height(); ++oy)
            for (int ox = 0; !found && ox + face.width() <= button.width(); ++ox)
                found = button.copy(ox, oy, face.width(), face.height()) == face;
        QVERIFY2(found, "the button shows the face as drawn for this ratio");
    }

    // Every label of the three windows holds its text without clipping it.
    void labelsHoldTheirTexts()
    {
        testing::MainFixture f;
        f.startRound(255);
        f.c().timer1.raiseTick();
        f.lightBits(255); // the widest sums
        ui::FrmSplash splash(f.state, f.rt, f.frm);
        ui::FrmGraph graph(f.state);
        graph.show();
        QList<QLabel*> labels = f.frm.form().widget()->findChildren<QLabel*>();
        labels += splash.form().widget()->findChildren<QLabel*>();
        labels += graph.form()->widget()->findChildren<QLabel*>();
        QVERIFY(labels.size() > 20);
        for (const QLabel* label : labels) {
            if (label->text().isEmpty()) continue;
            // What the widget shows of it: a transparent label's widget reaches a
            // little past its place for ink that spills over.
            const QRect room = QRect(QPoint(), label->size()).translated(kSpare, kSpare);
            const QRect ink = inkOf(*label);
            QVERIFY2(ink.isEmpty() || room.contains(ink),
                     qPrintable(QStringLiteral("«%1» inks %2..%3 x %4..%5 of %6 x %7")
                                    .arg(label->text())
                                    .arg(ink.left() - kSpare)
                                    .arg(ink.right() - kSpare)
                                    .arg(ink.top() - kSpare)
                                    .arg(ink.bottom() - kSpare)
                                    .arg(label->width())
                                    .arg(label->height())));
        }
    }
};

QTEST_MAIN(TstDensity)
#include "tst_density.moc"
