// SPDX-License-Identifier: MIT
// The speed graph window: its controls, labels and axis, the drawing of the
// round times (stopping at the last entry kept), show and close with the
// deferred discard, and the main window still usable while it is open.
#include "main_fixture.h"
#include "platform/twips.h"
#include "ui/frm_graph.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>

using testing::MainFixture;

namespace {

// Line1 .. Line9 come first, then the load handler's grid, right edge and start.
constexpr int kDescriptionLines = 9;
// Six grid lines, the right edge and the zero-length start line make 8, so the first segment of
// the polyline sits at index 8.
constexpr int kFixedLines = 6 + 1 + 1;

// Delivers what has been posted, including the delayed discard of a closed graph window, without
// entering an event loop.
void runDeferred() { QCoreApplication::sendPostedEvents(); }

} // namespace

class TstGraph : public QObject {
    Q_OBJECT
    // On the heap and sized exactly, so a read past RoundTimes leaves the object.
    std::unique_ptr<game::GameState> state;
    // Holds no window until show() is called, and none again after that window closes.
    std::unique_ptr<ui::FrmGraph> graph;

    // Fills the entries from 0 and leaves later ones as they were. The list must not be longer
    // than RoundTimes.
    void setTimes(const QList<float>& times)
    {
        for (int i = 0; i < times.size(); ++i)
            state->RoundTimes[std::size_t(i)] = times[i];
    }

    // The load handler's polyline, after its zero-length start.
    static QList<QPointF> polyline(const std::vector<QLineF>& drawing)
    {
        QList<QPointF> points;
        for (std::size_t i = kFixedLines; i < drawing.size(); ++i) {
            // The first pass compares with the start line at index 7, so the polyline must also
            // begin where the pen was set down. A gap returns an empty list, which then fails the
            // caller's size check.
            if (drawing[i].p1() != drawing[i - 1].p2())
                return {}; // each segment starts where the last one ended
            points << drawing[i].p2();
        }
        return points;
    }

  private Q_SLOTS:
    void init()
    {
        state = std::make_unique<game::GameState>();
        graph = std::make_unique<ui::FrmGraph>(*state);
    }
    void cleanup()
    {
        // The graph goes first because it still refers to the state.
        graph.reset();
        state.reset();
    }

    void windowAsDescribed()
    {
        QVERIFY(!graph->loaded());
        QVERIFY(graph->form() == nullptr);
        graph->show();
        QVERIFY(graph->loaded());
        platform::Form& form = *graph->form();
        QWidget* w = form.widget();
        QVERIFY(w->isVisible());
        QCOMPARE(form.caption(), QStringLiteral("Graph"));
        // 6690 / 15 and 2190 / 15 pixels.
        QCOMPARE(w->size(), QSize(446, 146)); // 6690 x 2190 twips
        QCOMPARE(w->minimumSize(), w->maximumSize());
        const Qt::WindowFlags flags = w->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!w->windowIcon().isNull());
        QVERIFY(!w->isModal());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // The system's own colours, not the main window's black.
        QVERIFY(!w->autoFillBackground());
        QCOMPARE(w->palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Window));
        // Centred to within 15 twips, one pixel, since halving and whole-pixel positions can each
        // lose a little.
        QVERIFY(std::abs(form.left() + form.width() / 2 - platform::Form::screenWidth() / 2) <= 15);
        QVERIFY(std::abs(form.top() + form.height() / 2 - platform::Form::screenHeight() / 2) <=
                15);
    }

    void labels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<int>("align");
        const int right = Qt::AlignRight, centre = Qt::AlignHCenter;
        QTest::newRow("Label9") << "Label9"
                                << "0" << QRect(270, 0, 180, 255) << right;
        QTest::newRow("Label10") << "Label10"
                                 << "8" << QRect(270, 720, 180, 255) << right;
        QTest::newRow("Label11") << "Label11"
                                 << "16" << QRect(270, 1560, 180, 255) << right;
        QTest::newRow("Label3") << "Label3"
                                << "20" << QRect(980, 1720, 255, 255) << centre;
        QTest::newRow("Label7") << "Label7"
                                << "100" << QRect(3380, 1720, 255, 255) << centre;
        QTest::newRow("Label8") << "Label8"
                                << "200" << QRect(6380, 1720, 255, 255) << centre;
        QTest::newRow("Label2") << "Label2"
                                << "Round" << QRect(480, 1935, 6015, 255) << centre;
    }
    void labels()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, twips);
        QFETCH(int, align);
        graph->show();
        auto* label = graph->form()->widget()->findChild<QLabel*>(name);
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        const auto px = [](int t) { return platform::twipsToPixels(t); };
        // The place; a transparent label's widget reaches a little past it for its ink.
        QCOMPARE(label->geometry().marginsRemoved(label->contentsMargins()),
                 QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height())));
        QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), align);
    }

    void secondsRunDownTheLeftEdge()
    {
        graph->show();
        auto* label = graph->form()->widget()->findChild<QLabel*>(QStringLiteral("Label1"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("S e c o n d s"));
        QVERIFY(label->wordWrap());
        // 135 twips are 9 pixels, too narrow for two letters, so the text wraps at the spaces.
        QCOMPARE(label->contentsRect().width(), platform::twipsToPixels(135));
        // Seven letters, seven lines: no two fit side by side.
        const int lines =
            label->heightForWidth(label->width()) / label->fontMetrics().lineSpacing();
        // The wrapped height divided by the line spacing gives the number of lines.
        QCOMPARE(lines, 7);
    }

    void drawing_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<QList<float>>("times");
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QPointF>("start");
        QTest::newRow("no round won: only the start")
            << 0 << QList<float>{3.5f} << QList<QPointF>{} << QPointF(500, 350);
        QTest::newRow("three rounds")
            << 3 << QList<float>{2.5f, 1.25f, 4.0f}
            << QList<QPointF>{{500, 250}, {530, 125}, {560, 400}} << QPointF(500, 250);
        // 100 * 0.1f in single precision is exactly 10; in double it is not.
        QTest::newRow("single precision y")
            << 1 << QList<float>{0.1f} << QList<QPointF>{{500, 10}} << QPointF(500, 10);
        QTest::newRow("slow round below the axis")
            << 2 << QList<float>{1.0f, 18.5f} << QList<QPointF>{{500, 100}, {530, 1850}}
            << QPointF(500, 100);
        QTest::newRow("negative score draws no polyline")
            << -4 << QList<float>{2.0f} << QList<QPointF>{} << QPointF(500, 200);
    }
    void drawing()
    {
        QFETCH(int, score);
        QFETCH(QList<float>, times);
        QFETCH(QList<QPointF>, points);
        QFETCH(QPointF, start);
        state->Score = score;
        setTimes(times);
        const std::vector<QLineF> drawing = ui::graphDrawing(*state);
        QCOMPARE(int(drawing.size()), kFixedLines + int(points.size()));
        for (int k = 0; k < 6; ++k)
            QCOMPARE(drawing[std::size_t(k)], QLineF(500 + 600 * k, 0, 500 + 600 * k, 1700));
        QCOMPARE(drawing[6], QLineF(6500, 0, 6500, 1700));
        QCOMPARE(drawing[7], QLineF(start, start));
        // QPointF compares fuzzily; single against double precision needs exact values.
        QVERIFY(drawing[7].p1().y() == start.y());
        const QList<QPointF> drawn = polyline(drawing);
        QCOMPARE(drawn.size(), points.size());
        for (qsizetype i = 0; i < drawn.size(); ++i)
            QVERIFY2(drawn[i].x() == points[i].x() && drawn[i].y() == points[i].y(),
                     qPrintable(QStringLiteral("point %1").arg(i)));

        graph->show();
        QCOMPARE(graph->form()->lineCount(), kDescriptionLines + int(drawing.size()));
        QCOMPARE(graph->form()->currentPoint(), drawing.back().p2());
    }

    // RoundTimes ends at entry 200: more won rounds than that stop at the right edge.
    void manyRoundsStopAtTheLastEntry_data()
    {
        // Entries 0 to 200 make 201 points. A score of 201 uses exactly these, and 250 would read
        // past them if the count were not capped.
        QTest::addColumn<int>("score");
        QTest::newRow("201, the full array") << 201;
        QTest::newRow("250, past its end") << 250;
    }
    void manyRoundsStopAtTheLastEntry()
    {
        QFETCH(int, score);
        state->Score = score;
        // The remainder keeps the times between 0 and 16 seconds, and entry 200 gets 13, which
        // tells it from its neighbours.
        for (std::size_t i = 0; i < state->RoundTimes.size(); ++i)
            state->RoundTimes[i] = float(i % 17);
        const QList<QPointF> points = polyline(ui::graphDrawing(*state));
        QCOMPARE(points.size(), 201);
        QCOMPARE(points.back(), QPointF(6500, 1300)); // entry 200 holds 200 % 17 seconds
        for (const QPointF& p : points)
            QVERIFY(p.x() <= 6500);
        graph->show();
        QCOMPARE(graph->form()->currentPoint().x(), 6500.0);
    }

    void showWhileOpenOnlyBringsItToTheFront()
    {
        state->Score = 3;
        setTimes({2.5f, 1.25f, 4.0f});
        graph->show();
        platform::Form* form = graph->form();
        const int lines = form->lineCount();
        // The state changes while the window is open, so an unchanged line count and pen position
        // show that the second show() did not draw again.
        state->Score = 5;
        setTimes({2.5f, 1.25f, 4.0f, 6.0f, 7.0f});
        graph->show();
        QCOMPARE(graph->form(), form);
        QCOMPARE(form->lineCount(), lines);
        QCOMPARE(form->currentPoint(), QPointF(560, 400));
        QVERIFY(form->widget()->isVisible());
    }

    void closingDiscardsAndTheNextShowLoadsAfresh()
    {
        state->Score = 1;
        setTimes({2.0f});
        graph->show();
        // A QPointer turns null when its widget is destroyed, which tells a closed window from a
        // deleted one.
        QPointer<QWidget> old = graph->form()->widget();
        QVERIFY(old->close());
        QVERIFY(!graph->loaded());
        // The form is given up as soon as the window closes, though the widget itself lives until
        // the posted events run.
        QVERIFY(graph->form() == nullptr);
        runDeferred();
        QVERIFY(old.isNull());

        state->Score = 3;
        setTimes({2.5f, 1.25f, 4.0f});
        graph->show();
        QVERIFY(graph->loaded());
        // 9 + 8 + 3 = 20 lines: the new window has drawn the three rounds of the changed state and
        // kept nothing of the old drawing.
        QCOMPARE(graph->form()->lineCount(), kDescriptionLines + kFixedLines + 3);
        QCOMPARE(graph->form()->currentPoint(), QPointF(560, 400));
        QVERIFY(graph->form()->widget()->isVisible());
    }

    // The Form is deleted after its close event has returned; a show() in between
    // already gets a new window, and a later discard leaves that one alone.
    void showBeforeTheDeferredDiscard()
    {
        graph->show();
        QPointer<QWidget> first = graph->form()->widget();
        first->close();
        // Comes while the first window is closed but not yet deleted, so two forms exist for a
        // moment.
        graph->show();
        QPointer<QWidget> second = graph->form()->widget();
        QVERIFY(second != first);
        QVERIFY(!first.isNull()); // still inside the event loop's hands
        second->close();
        first->close(); // a stray second close of a discarded window changes nothing
        graph->show();
        QPointer<QWidget> third = graph->form()->widget();
        // Both discards are now due, with a third window open. Each must delete its own form and
        // not whichever one is current.
        runDeferred();
        QVERIFY(first.isNull() && second.isNull());
        QVERIFY(!third.isNull());
        QVERIFY(graph->loaded());
        QCOMPARE(graph->form()->widget(), third.data());
        QVERIFY(third->isVisible());
        // 9 + 8 lines, as for a game with no round won.
        QCOMPARE(graph->form()->lineCount(), kDescriptionLines + kFixedLines);

        // Gone before its discard ran: nothing is left to run later.
        third->close();
        // Destroying the graph has to delete the closed window at once. The discard still in the
        // queue must then do nothing, or the next call would touch freed memory.
        graph.reset();
        QVERIFY(third.isNull());
        runDeferred();
    }

    void drawingIsPainted()
    {
        state->Score = 2;
        // Two equal times give a level segment at y = 1000, from x = 500 to 530.
        setTimes({10.0f, 10.0f});
        graph->show();
        QWidget* w = graph->form()->widget();
        // The window must be on screen with its layout settled before it is grabbed.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QImage image = w->grab().toImage();
        const QRgb ink = w->palette().color(QPalette::WindowText).rgb();
        // Ink within a pixel of the place, whichever way the line's rounding goes.
        const auto inked = [&](int xTwips, int yTwips) {
            // Turns twips into pixels; whole-number division drops the fraction, so 1700 lands on
            // pixel 113.
            const QPoint centre(xTwips / 15, yTwips / 15);
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (image.valid(centre + QPoint(dx, dy)) &&
                        image.pixel(centre + QPoint(dx, dy)) == ink)
                        return true;
            return false;
        };
        // Looks halfway down, between the top edge at 0 and the axis at 1700, where the vertical
        // lines stand alone.
        for (int x : {500, 1100, 1700, 2300, 2900, 3500, 6500})
            QVERIFY2(inked(x, 850), qPrintable(QString::number(x)));
        QVERIFY(inked(3000, 0));    // top edge
        QVERIFY(inked(3000, 1700)); // bottom axis
        QVERIFY(inked(515, 1000));  // the first segment at 10 seconds
        QVERIFY(!inked(5000, 850)); // no grid line between rounds 100 and 200
        QVERIFY(!inked(700, 500));
    }

    // Play Again leaves RoundTimes alone, so an empty graph still starts at the
    // first round of the game before.
    void afterPlayAgainThePenStartsAtTheEarlierGamesFirstRound()
    {
        MainFixture f;
        ui::FrmGraph frmGraph(f.state);
        f.startRound(5, 100.0f);
        f.lightBits(5);
        // The right answer comes 3.5 seconds after the start and is stored as the first round's
        // time, so the pen later starts at y = 350.
        f.submitAt(103.5f);
        QCOMPARE(f.state.Score, 1);
        f.startRound(10, 200.0f);
        // 12 against 10 loses the second round, which makes Play Again available.
        f.lightBits(12);
        f.submitAt(201.0f);
        f.c().cmdPlayAgain.click();
        QCOMPARE(f.state.Score, 0);
        frmGraph.show();
        // The score is back at 0, so no polyline is drawn in spite of the stored time.
        QCOMPARE(frmGraph.form()->lineCount(), kDescriptionLines + kFixedLines);
        QCOMPARE(frmGraph.form()->currentPoint(), QPointF(500, 350));
    }

    void mainWindowStaysUsableWhileOpen()
    {
        MainFixture f;
        ui::FrmGraph frmGraph(f.state);
        frmGraph.show();
        QWidget* w = frmGraph.form()->widget();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->windowModality(), Qt::NonModal);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // The draw and the clock readings are scripted before the click, because this round starts
        // from a real mouse click and not through startRound.
        f.rt.draws.push_back(MainFixture::drawFor(37));
        f.rt.clock = {1000.0f, 1000.0f};
        QTest::mouseClick(f.c().cmdStart.widget(), Qt::LeftButton);
        QVERIFY(f.c().timer1.enabled());
        QCOMPARE(int(f.state.Goal), 37);
        QVERIFY(w->isVisible());
    }
};

QTEST_MAIN(TstGraph)
#include "tst_graph.moc"
