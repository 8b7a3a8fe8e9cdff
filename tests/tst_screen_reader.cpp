// SPDX-License-Identifier: MIT
// What a screen reader hears: the names of controls that show no text, kept
// current as the game changes them, and labels that speak their own text.
#include "main_fixture.h"
#include "ui/frm_graph.h"
#include "ui/frm_splash.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <memory>

using testing::MainFixture;

namespace {

// The name as the accessibility layer hands it to a screen reader.
QString spoken(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// What a screen reader walks below a window: its children, and theirs below
// a plain client area, with each parent claiming the child that names it.
QList<QAccessibleInterface*> walked(QWidget* window)
{
    QList<QAccessibleInterface*> found;
    QList<QAccessibleInterface*> parents{QAccessible::queryAccessibleInterface(window)};
    while (!parents.isEmpty()) {
        QAccessibleInterface* parent = parents.takeFirst();
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            QAccessibleInterface* child = parent->child(i);
            if (!child || child->parent() != parent || parent->indexOfChild(child) != i) {
                qWarning("the tree is inconsistent at child %d", i);
                return {};
            }
            found << child;
            if (child->role() == QAccessible::Client) parents << child;
        }
    }
    return found;
}

bool checked(const platform::Button* button)
{
    return QAccessible::queryAccessibleInterface(button->widget())->state().checked;
}

// The names of the objects of one role in that walk.
QStringList childrenOf(QWidget* window, QAccessible::Role role)
{
    QStringList names;
    for (QAccessibleInterface* face : walked(window))
        if (face->role() == role) names << face->text(QAccessible::Name);
    return names;
}

} // namespace

class TstScreenReader : public QObject {
    Q_OBJECT
    std::unique_ptr<MainFixture> f;

    QString redName(int k) { return spoken(f->c().cmdRed[k]->widget()); }
    QString blueName(int k) { return spoken(f->c().cmdBlue[k]->widget()); }

  private Q_SLOTS:
    void init() { f = std::make_unique<MainFixture>(); }
    void cleanup() { f.reset(); }

    // A bit is named by whose it is and its value, from before the window loads
    // on; its face is in its checked state, not in its name.
    void bitsAreNamedByTheirValue()
    {
        testing::ScriptedRuntime rt;
        game::GameState state;
        ui::FrmMain unloaded(state, rt);
        for (int k = 0; k < 8; ++k) {
            QCOMPARE(spoken(unloaded.controls().cmdRed[k]->widget()),
                     QStringLiteral("Computer's bit %1").arg(128 >> k));
            QCOMPARE(spoken(unloaded.controls().cmdBlue[k]->widget()),
                     QStringLiteral("Your bit %1").arg(128 >> k));
            QVERIFY(!checked(unloaded.controls().cmdBlue[k]));
        }
        QCOMPARE(redName(0), QStringLiteral("Computer's bit 128"));
    }

    // Whatever the faces show after the computer's ticks and the player's clicks,
    // each bit is a toggle, checked while lit, under the same name.
    void bitsAreCheckedWhileLit_data()
    {
        QTest::addColumn<int>("goal");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("clicked");
        QTest::newRow("Start alone") << 200 << 0 << 0;
        QTest::newRow("one tick, one click") << 255 << 1 << 1;
        QTest::newRow("half way") << 77 << 4 << 0b10100110;
        QTest::newRow("every bit of both") << 255 << 7 << 255;
    }
    void bitsAreCheckedWhileLit()
    {
        QFETCH(int, goal);
        QFETCH(int, ticks);
        QFETCH(int, clicked);
        f->startRound(goal);
        for (int t = 0; t < ticks; ++t)
            f->c().timer1.raiseTick();
        f->lightBits(clicked);
        for (int k = 0; k < 8; ++k) {
            QCOMPARE(redName(k), QStringLiteral("Computer's bit %1").arg(128 >> k));
            QCOMPARE(blueName(k), QStringLiteral("Your bit %1").arg(128 >> k));
            for (auto [button, lit] : {std::pair{f->c().cmdRed[k], f->redLit(k)},
                                       std::pair{f->c().cmdBlue[k], f->blueLit(k)}}) {
                QAccessibleInterface* face =
                    QAccessible::queryAccessibleInterface(button->widget());
                QCOMPARE(face->role(), QAccessible::CheckBox);
                QVERIFY(face->state().checkable);
                QCOMPARE(checked(button), lit);
            }
        }
        QCOMPARE(f->litValue(f->c().cmdBlue, f->c().imgBlue1.picture()), clicked);
    }

    void aBitPutOutIsDarkAgainAndANewRoundStartsDark()
    {
        f->startRound(100);
        QWidget* bit = f->c().cmdBlue[1]->widget();
        QTest::mouseClick(bit, Qt::LeftButton);
        QVERIFY(checked(f->c().cmdBlue[1]));
        QTest::mouseClick(bit, Qt::LeftButton);
        QVERIFY(!checked(f->c().cmdBlue[1]));
        f->c().timer1.raiseTick(); // the computer lights nothing for 100 but 64
        f->c().timer1.raiseTick();
        QVERIFY(checked(f->c().cmdRed[1]));
        f->lightBits(100);
        f->submitAt(1003.0f);
        QCOMPARE(f->state.Score, 1);
        f->startRound(5, 1010.0f);
        for (int k = 0; k < 8; ++k) {
            QVERIFY(!checked(f->c().cmdRed[k]));
            QVERIFY(!checked(f->c().cmdBlue[k]));
        }
    }

    // A reader can press a bit as a click would, and hears it checked then.
    void aBitCanBePressedFromTheReader()
    {
        auto& c = f->c();
        f->startRound(64);
        QAccessibleInterface* bit = QAccessible::queryAccessibleInterface(c.cmdBlue[2]->widget());
        QVERIFY(bit->actionInterface());
        QVERIFY(bit->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        bit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(f->blueLit(2));
        QCOMPARE(int(f->state.BlueSum), 32);
        QVERIFY(bit->state().checked);
        QVERIFY(c.cmdSubmit.hasFocus());
        // Buttons that stand for nothing on or off are not checkable, and speak
        // their caption.
        QAccessibleInterface* submit = QAccessible::queryAccessibleInterface(c.cmdSubmit.widget());
        QVERIFY(!submit->state().checkable);
        QVERIFY(submit->state().focused);
        QCOMPARE(submit->text(QAccessible::Name), QStringLiteral("Submit"));
        QCOMPARE(submit->role(), QAccessible::Button);
    }

    // Each window is a frame named by its caption.
    void windowsAreFrames()
    {
        ui::FrmSplash splash(f->state, f->rt, f->frm);
        ui::FrmGraph graph(f->state);
        graph.show();
        for (platform::Form* form : {&f->frm.form(), &splash.form(), graph.form()}) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(form->widget());
            QVERIFY(face);
            QCOMPARE(face->role(), QAccessible::Window);
            QCOMPARE(face->text(QAccessible::Name), form->caption());
            QVERIFY(face->childCount() > 0);
        }
    }

    // The graph's drawing is a chart to a screen reader: named, described by
    // what it plots, and its values read as text, a round a line.
    void theGraphToldAsAChart_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<QList<float>>("times");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("values");
        QTest::newRow("none won") << 0 << QList<float>{7.5f} << QStringLiteral("No round won yet.")
                                  << QString();
        QTest::newRow("one") << 1 << QList<float>{2.5f} << QStringLiteral("1 round won, in 2.5 s.")
                             << QStringLiteral("Round 1: 2.5 s");
        QTest::newRow("three") << 3 << QList<float>{2.5f, 1.25f, 4.0f}
                               << QStringLiteral("3 rounds won. First 2.5 s, fastest 1.25 s, "
                                                 "slowest 4 s, last 4 s.")
                               << QStringLiteral("Round 1: 2.5 s\nRound 2: 1.25 s\nRound 3: 4 s");
    }
    void theGraphToldAsAChart()
    {
        QFETCH(int, score);
        QFETCH(QList<float>, times);
        QFETCH(QString, description);
        QFETCH(QString, values);
        f->state.Score = score;
        for (int i = 0; i < times.size(); ++i)
            f->state.RoundTimes[std::size_t(i)] = times[i];
        ui::FrmGraph graph(f->state);
        graph.show();
        QList<QAccessibleInterface*> charts;
        for (QAccessibleInterface* face : walked(graph.form()->widget()))
            if (face->role() == QAccessible::Chart) charts << face;
        QCOMPARE(charts.size(), 1);
        QAccessibleInterface* chart = charts.front();
        QCOMPARE(chart->text(QAccessible::Name), QStringLiteral("Seconds per won round"));
        QCOMPARE(chart->text(QAccessible::Description), description);
        QVERIFY(chart->textInterface());
        QCOMPARE(chart->textInterface()->text(0, chart->textInterface()->characterCount()), values);
        // It lies over the plot, inside the window.
        const QRect plot = chart->rect();
        QVERIFY(graph.form()->widget()->geometry().contains(plot));
        QVERIFY(plot.width() > graph.form()->widget()->width() / 2);
    }

    // A screen reader finds what the player sees: the end-of-game area only while
    // the window is grown, Minimize and Beep never, and no label while it is empty.
    void onlyWhatIsInViewShows()
    {
        auto& c = f->c();
        const auto shows = [](const platform::Control& control) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control.widget());
            return face && !face->state().invisible && !face->state().offscreen;
        };
        const platform::Control* endArea[] = {
            &c.lblScore,     &c.txtValidationCode,  &c.txtWWW, &c.txtEmail, &c.cmdExit,
            &c.cmdPlayAgain, &f->frm.cmdShowGraph()};
        const platform::Control* never[] = {&c.cmdBeep, &f->frm.cmdMinimize()};
        const platform::Control* always[] = {&c.cmdStart,     &c.cmdSubmit,    &c.lblDifficulty,
                                             &c.lblDelay,     &c.lblProjected, &c.lblSpeed,
                                             &c.imgBitValues, &c.imgRedBall};
        for (const platform::Control* control : always)
            QVERIFY(shows(*control));
        for (const platform::Control* control : endArea)
            QVERIFY(!shows(*control));
        for (const platform::Control* control : never)
            QVERIFY(!shows(*control));
        // Every label, button and box below the collapsed window's edge is hidden
        // from the reader, and every one above it with something to say shows.
        QWidget* client = f->frm.form().client();
        for (QWidget* w : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
            const QAccessible::Role role = face->role();
            if (role != QAccessible::StaticText && role != QAccessible::Button &&
                role != QAccessible::EditableText)
                continue;
            const bool below = w->y() >= client->height();
            const bool said = !face->text(QAccessible::Name).isEmpty();
            QCOMPARE(!face->state().invisible, !below && said);
        }
        // Empty after the reset, the goal and the sums are not read; with a goal, they are.
        QVERIFY(!shows(c.lblGoal));
        QVERIFY(!shows(c.lblBlueTotal));
        f->startRound(77);
        QVERIFY(shows(c.lblGoal));
        f->lightBits(64);
        QVERIFY(shows(c.lblBlueTotal));

        f->submitAt(1002.0f); // wrong: the game is over and the window grows
        QCOMPARE(c.frmMain.height(), 6270);
        for (const platform::Control* control : endArea)
            QVERIFY(shows(*control));
        for (const platform::Control* control : never)
            QVERIFY(!shows(*control));
        c.cmdPlayAgain.click();
        for (const platform::Control* control : endArea)
            QVERIFY(!shows(*control));
    }

    // Begin, moved below the title window's edge while the keys are chosen, is
    // not read there; the axis written a letter a line is read as its word.
    void movedOutOfViewAndSpelledOut()
    {
        ui::FrmSplash splash(f->state, f->rt, f->frm);
        splash.show();
        QAccessibleInterface* begin =
            QAccessible::queryAccessibleInterface(splash.cmdBegin().widget());
        QVERIFY(!begin->state().invisible);
        QTest::keyClick(splash.cmdBegin().widget(), 'r');
        QVERIFY(begin->state().invisible);
        QVERIFY(begin->state().offscreen);

        ui::FrmGraph graph(f->state);
        graph.show();
        QStringList labels = childrenOf(graph.form()->widget(), QAccessible::StaticText);
        QVERIFY2(labels.contains(QStringLiteral("Seconds")), qPrintable(labels.join(u'|')));
        QVERIFY(labels.contains(QStringLiteral("Round")));
        QVERIFY(!labels.contains(QStringLiteral("S e c o n d s")));
    }

    void theBallSaysWhichBitTheComputerDecidesNext()
    {
        QWidget* ball = f->c().imgRedBall.widget();
        QCOMPARE(spoken(ball), QStringLiteral("Computer's ball, at bit 128"));
        f->startRound(77);
        QCOMPARE(spoken(ball), QStringLiteral("Computer's ball, at bit 128"));
        for (int t = 1; t <= 7; ++t) {
            f->c().timer1.raiseTick();
            QCOMPARE(spoken(ball), QStringLiteral("Computer's ball, at bit %1").arg(128 >> t));
        }
        f->c().timer1.raiseTick(); // the eighth tick leaves it on the last bit
        QCOMPARE(spoken(ball), QStringLiteral("Computer's ball, at bit 1"));
    }

    // The pictures that tell the player something are named; the rest (the
    // background tiles, the panels behind the sums, the faces kept out of view)
    // are decoration, left out of the tree a screen reader walks.
    void onlyPicturesThatTellSomethingAreRead()
    {
        QWidget* window = f->frm.form().widget();
        QStringList named = childrenOf(window, QAccessible::Graphic);
        named.sort();
        QCOMPARE(named, (QStringList{"Bit values: 128, 64, 32, 16, 8, 4, 2, 1",
                                     "Computer's ball, at bit 128"}));
        const QList<QAccessibleInterface*> tree = walked(window);
        int decoration = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
            if (!face || face->role() != QAccessible::Graphic || !w->accessibleName().isEmpty())
                continue;
            ++decoration;
            QVERIFY(!tree.contains(face));
        }
        QCOMPARE(decoration, 6 + 2 + 6); // six tiles, two panels, six faces out of view
        // Every control is there, each claimed by the parent it names.
        QCOMPARE(childrenOf(window, QAccessible::CheckBox).size(), 16);
        QCOMPARE(childrenOf(window, QAccessible::Button).size(), 7);
    }

    void textBoxesAreNamed()
    {
        auto& c = f->c();
        const struct {
            platform::TextBox& box;
            const char* name;
        } boxes[] = {{c.txtValidationCode, "Validation code"},
                     {c.txtWWW, "Scoreboard address"},
                     {c.txtEmail, "Address to send the validation code to"}};
        for (const auto& b : boxes) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(b.box.widget());
            QVERIFY(face);
            QCOMPARE(face->text(QAccessible::Name), QString::fromUtf8(b.name));
            // The name sits beside the text, never in its place.
            QVERIFY(face->textInterface());
            QCOMPARE(face->textInterface()->text(0, face->textInterface()->characterCount()),
                     b.box.text());
        }
    }

    void theTitlePictureIsNamedAndTheTilesLeftOut()
    {
        ui::FrmSplash splash(f->state, f->rt, f->frm);
        QCOMPARE(childrenOf(splash.form().widget(), QAccessible::Graphic),
                 QStringList{QStringLiteral("Quillorn")});
    }

    // A label speaks its own text, kept current, and its tool tip describes it.
    void labelsSpeakTheirText()
    {
        auto& c = f->c();
        f->startRound(200);
        f->c().timer1.raiseTick();
        f->lightBits(64);
        const struct {
            platform::Label& label;
            int value;
            QString description;
        } expected[] = {
            {c.lblGoal, 200, QStringLiteral("The Goal")},
            {c.lblBlueTotal, 64, QStringLiteral("The sum of your clicks")},
            {c.lblRedTotal, 128, QStringLiteral("The sum of the computer's clicks")},
        };
        for (const auto& e : expected) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(e.label.widget());
            QVERIFY(face);
            QCOMPARE(face->text(QAccessible::Name), platform::numberText(e.value));
            QCOMPARE(face->text(QAccessible::Description), e.description);
        }
        for (QLabel* label : f->frm.form().widget()->findChildren<QLabel*>()) {
            QVERIFY2(label->accessibleName().isEmpty(), qPrintable(label->text()));
            QCOMPARE(spoken(label), label->text());
        }
    }
};

QTEST_MAIN(TstScreenReader)
#include "tst_screen_reader.moc"
