// SPDX-License-Identifier: MIT
// The game over: the summary and the end-of-game area, keys after the game, a
// game over while minimized (or where minimizing is never granted), closing
// during the wait, Play Again, the focus shown, and one window size throughout.
#include "focus_mark.h"
#include "game/history.h"
#include "game/personal_best.h"
#include "game/rules.h"
#include "main_fixture.h"

#include <QAccessible>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QWindow>

#include <memory>

using testing::MainFixture;

// Plays rounds to their end on a fixture whose clock, event pump and date are scripted, then
// checks the window, the focus and the stored history. Many cases go through loseARound(), while
// those about a minimized or closing window set up the loss step by step. Score, TotalTime, the
// date and the history have to be in place before the loss, because the game over uses them at
// that moment. Heights are outer twips on the form and client pixels on its widget.
class TstGameOver : public QObject {
    Q_OBJECT
    std::unique_ptr<MainFixture> f;

    // A round lost by a wrong sum, with the window in whatever state it is in.
    void loseARound()
    {
        // 12 lights 8 and 4 while 10 needs 8 and 2, so the sum is wrong. The lost round adds
        // nothing to Score or TotalTime, so a case can set both beforehand and find them in the
        // summary.
        f->startRound(10, 100.0f);
        f->lightBits(12);
        f->submitAt(103.0f);
    }

  private Q_SLOTS:
    void init() { f = std::make_unique<MainFixture>(); }
    void cleanup() { f.reset(); }

    // Without a won round the per-round sentence is left out, so nothing is divided by zero. In
    // the last row 300.5 / 95 = 3.16316 is shown as 3.163.
    void summary_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("first round lost") << 0 << 0.0 << "You won 0 rounds in 0 seconds.";
        QTest::newRow("one round")
            << 1 << 2.5 << "You won 1 round in 2.5 seconds. 2.5 seconds per round.";
        QTest::newRow("exactly one second")
            << 1 << 1.0 << "You won 1 round in 1 second. 1 second per round.";
        QTest::newRow("one second per round")
            << 3 << 3.0 << "You won 3 rounds in 3 seconds. 1 second per round.";
        // The singular depends on the exact value, not the printed one: 1.0004 prints as 1 yet
        // keeps the plural.
        QTest::newRow("prints as 1 but is not")
            << 1 << 1.0004 << "You won 1 round in 1 seconds. 1 seconds per round.";
        QTest::newRow("long game")
            << 95 << 300.5 << "You won 95 rounds in 300.5 seconds. 3.163 seconds per round.";
    }
    void summary()
    {
        QFETCH(int, score);
        QFETCH(double, total);
        QFETCH(QString, text);
        QCOMPARE(game::rules::summaryText(score, total), text);
    }

    void aLostGameShowsTheEndOfGameArea()
    {
        auto& c = f->c();
        f->state.Score = 1;
        f->state.TotalTime = 2.5;
        // Taken before the loss, since the window must grow without moving its top left corner.
        const int left = c.frmMain.left(), top = c.frmMain.top();
        loseARound();
        QVERIFY(!c.timer1.enabled());
        QVERIFY(c.txtValidationCode.enabled() && c.txtWWW.enabled() && c.txtEmail.enabled());
        QVERIFY(c.cmdExit.enabled() && c.cmdPlayAgain.enabled() && c.cmdBeep.enabled());
        // Beep holds the focus though it lies below the client area, so a key struck just after
        // the loss reaches it and not Exit or Play Again.
        QVERIFY(c.cmdBeep.hasFocus());
        QVERIFY(!c.cmdStart.enabled() && !c.cmdSubmit.enabled());
        QCOMPARE(c.frmMain.caption(), QStringLiteral("Score: 1"));
        QCOMPARE(c.lblScore.caption(),
                 QStringLiteral("You won 1 round in 2.5 seconds. 2.5 seconds per round."));
        // At 15 twips to the pixel, 6270 / 15 = 418, less 25 pixels of frame, leaves the 393 of
        // client height. Collapsed, 3105 / 15 = 207 leaves 182.
        QCOMPARE(c.frmMain.height(), 6270);
        QCOMPARE(c.frmMain.widget()->height(), 393);
        QCOMPARE(c.frmMain.left(), left);
        QCOMPARE(c.frmMain.top(), top);
        // Exit, Speed Graph and Play Again in view; Minimize and Beep below it.
        const int client = c.frmMain.widget()->height();
        // bottom() is the last row a control covers, so a value below the client height means its
        // lower edge is in view.
        QVERIFY(c.cmdExit.widget()->geometry().bottom() < client);
        QVERIFY(c.cmdPlayAgain.widget()->geometry().bottom() < client);
        QVERIFY(f->frm.cmdShowGraph().widget()->geometry().bottom() < client);
        QVERIFY(f->frm.cmdMinimize().widget()->y() >= client);
        QVERIFY(c.cmdBeep.widget()->y() >= client);
    }

    void collapsedWindowHidesTheEndOfGameArea()
    {
        auto& c = f->c();
        const int client = c.frmMain.widget()->height();
        QVERIFY(c.lblSpeed.widget()->geometry().bottom() < client);
        QVERIFY(c.lblProjected.widget()->geometry().bottom() < client);
        // Position alone keeps the summary out of view: the label starts at or below the end of
        // the collapsed client area.
        QVERIFY(c.lblScore.widget()->y() >= client);
    }

    void enterOrSpaceAfterTheGameOnlyBeeps_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void enterOrSpaceAfterTheGameOnlyBeeps()
    {
        QFETCH(int, key);
        auto& c = f->c();
        loseARound();
        const auto before = f->state.Score;
        // The key goes to the widget the window itself would hand it to, so the case also fails if
        // the focus has moved away from Beep.
        QWidget* focused = c.frmMain.widget()->focusWidget();
        QCOMPARE(focused, c.cmdBeep.widget());
        QTest::keyClick(focused, Qt::Key(key));
        QCOMPARE(f->rt.beeps, 1);
        QCOMPARE(f->state.Score, before);
        QCOMPARE(c.frmMain.height(), 6270);
        QVERIFY(c.cmdPlayAgain.enabled());
    }

    // Restored by the player through the window manager (the window system puts
    // the window back) or by the program itself.
    void gameOverWhileMinimizedGrowsOnlyOnRestore_data()
    {
        QTest::addColumn<bool>("byWindowManager");
        QTest::newRow("window manager restores") << true;
        QTest::newRow("program restores") << false;
    }
    // The eighth tick ends the unanswered round while the window is minimized. The game over then
    // sets the caption and summary at once, but waits, pumping events, until the window is back
    // before it grows from 3105 to 6270.
    void gameOverWhileMinimizedGrowsOnlyOnRestore()
    {
        QFETCH(bool, byWindowManager);
        auto& c = f->c();
        f->startRound(33);
        c.frmMain.minimize();
        // minimize() only asks; the window counts as minimized once the window system reports it
        // gone.
        c.frmMain.windowSystemShows(false);
        QString captionDuringWait, summaryDuringWait;
        int heightDuringWait = 0;
        // Each tick takes one queued action, so eight empty ones push the two real actions into
        // the wait after the eighth tick. With fewer, they would run before the game over.
        for (int t = 0; t < 8; ++t)
            f->rt.pumpActions.push_back([] {}); // the ticks' own pumps
        f->rt.pumpActions.push_back([&] {
            captionDuringWait = c.frmMain.caption();
            summaryDuringWait = c.lblScore.caption();
            heightDuringWait = c.frmMain.height();
        });
        f->rt.pumpActions.push_back([&] {
            if (byWindowManager)
                c.frmMain.windowSystemShows(true);
            else
                c.frmMain.restore();
        });
        for (int t = 0; t < 8; ++t)
            c.timer1.raiseTick();
        QCOMPARE(captionDuringWait, QStringLiteral("Score: 0"));
        QCOMPARE(summaryDuringWait, QStringLiteral("You won 0 rounds in 0 seconds."));
        QCOMPARE(heightDuringWait, 3105);
        QCOMPARE(f->rt.waits, 2);
        QVERIFY(!f->rt.stuck);
        QVERIFY(!c.frmMain.minimized());
        QCOMPARE(c.frmMain.height(), 6270);
    }

    // Window managers without an iconic state, or none at all, never take the
    // window away: the game over must not wait for a restore that cannot come.
    void minimizeNeverGrantedDoesNotHoldTheGameOver()
    {
        auto& c = f->c();
        f->startRound(10, 100.0f);
        f->lightBits(12);
        // Escape makes Qt mark the widget as minimized, but no report from the window system
        // follows, so the game over does not wait.
        QTest::keyClick(c.cmdSubmit.widget(), Qt::Key_Escape);
        QVERIFY(c.frmMain.widget()->isMinimized());
        f->submitAt(101.0f);
        QCOMPARE(f->rt.waits, 0);
        QCOMPARE(c.frmMain.height(), 6270);
        QCOMPARE(c.frmMain.caption(), QStringLiteral("Score: 0"));
        QVERIFY(c.cmdPlayAgain.enabled() && c.cmdExit.enabled());
        // Play Again and a second loss show that the ungranted request does not hold up a later
        // game over either.
        c.cmdPlayAgain.click();
        QCOMPARE(c.frmMain.height(), 3105);
        QVERIFY(c.cmdStart.enabled());
        loseARound();
        c.cmdExit.click();
        QCOMPARE(f->rt.endCalls, 1);
    }

    // Qt's own expose events are what the window system says: a window asked to
    // minimize and then unmapped counts as minimized until it is mapped again.
    void exposeEventsTellWhetherTheWindowIsMinimized()
    {
        auto& c = f->c();
        QWidget* window = c.frmMain.widget();
        c.frmMain.minimize();
        QVERIFY(!c.frmMain.minimized());
        // Hiding unmaps the window, standing in for a window manager that grants the request. The
        // expose event arrives through the event loop, so the next line polls instead of checking
        // once.
        window->hide();
        QTRY_VERIFY(!window->windowHandle()->isExposed());
        QVERIFY(c.frmMain.minimized());
        window->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(!c.frmMain.minimized());
    }

    void closingDuringTheMinimizedWaitEndsTheProgram()
    {
        auto& c = f->c();
        f->startRound(10, 100.0f);
        f->lightBits(12);
        c.frmMain.minimize();
        c.frmMain.windowSystemShows(false);
        // No ticks run here, so this action falls into the wait begun by submitAt(). After the
        // close the game over must go no further: no growth and no runtime call.
        f->rt.pumpActions.push_back([&] { c.frmMain.widget()->close(); });
        f->submitAt(101.0f);
        QCOMPARE(f->rt.endCalls, 1);
        QCOMPARE(f->rt.callsAfterEnd, 0);
        QVERIFY(!f->rt.stuck);
        QCOMPARE(c.frmMain.height(), 3105);
    }

    void playAgainCollapsesAndKeepsTheOldSummaryOutOfView()
    {
        auto& c = f->c();
        loseARound();
        c.cmdPlayAgain.click();
        QCOMPARE(c.frmMain.height(), 3105);
        QCOMPARE(c.lblScore.caption(), QStringLiteral("You won 0 rounds in 0 seconds."));
        QVERIFY(c.cmdStart.hasFocus());
    }

    // A keyboard player sees which button holds the focus, Submit above all,
    // since the bit keys reach only it.
    void theButtonHoldingTheFocusShowsIt_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Start, on opening") << "Start";
        QTest::newRow("Submit, in a round") << "Submit";
        QTest::newRow("Play Again, at the end") << "Play Again";
        QTest::newRow("Exit, at the end") << "Exit";
        QTest::newRow("Speed Graph, at the end") << "Speed Graph";
    }
    // Start has the focus on opening and Submit gets it from startRound(). After a loss Beep holds
    // it, so the other rows move it by hand to the button whose caption matches.
    void theButtonHoldingTheFocusShowsIt()
    {
        QFETCH(QString, button);
        auto& c = f->c();
        platform::Button* buttons[] = {&c.cmdStart, &c.cmdSubmit, &c.cmdPlayAgain, &c.cmdExit,
                                       &f->frm.cmdShowGraph()};
        if (button == QLatin1String("Submit")) {
            f->startRound(100);
        } else if (button != QLatin1String("Start")) {
            loseARound();
            for (platform::Button* b : buttons)
                if (b->caption() == button) b->setFocus();
        }
        // Checked both ways: a mark on an unfocused button is as wrong as none on the focused one.
        for (platform::Button* b : buttons) {
            QCOMPARE(b->hasFocus(), b->caption() == button);
            QVERIFY2(testing::showsFocusMark(b->widget()) == b->hasFocus(),
                     qPrintable(b->caption()));
        }
    }

    // The player cannot resize the window, and a window manager that offers to
    // maximize it anyway finds its least and largest sizes the same.
    void theWindowStaysOneSizeAsItGrowsAndShrinks()
    {
        auto& c = f->c();
        QWidget* w = c.frmMain.widget();
        // Equal least and largest sizes pin the window, so each change of height has to move both
        // limits with it.
        auto fixedAt = [w](int height) {
            return w->minimumSize() == w->size() && w->maximumSize() == w->size() &&
                   w->height() == height;
        };
        QVERIFY(fixedAt(182)); // 3105 twips outer
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        loseARound();
        QVERIFY(fixedAt(393)); // 6270
        c.cmdPlayAgain.click();
        QVERIFY(fixedAt(182));
    }

    // More rounds or a lower time per round is enough for a new best. 11 rounds at 44 / 11 = 4
    // seconds are slower than 3 but more than 10; 2 rounds at 2.5 seconds are fewer but faster.
    // Equalling both does not count, and the first game has nothing to beat.
    void aBeatenBestIsSaidWithTheSummary_data()
    {
        QTest::addColumn<QList<game::PlayedGame>>("before");
        QTest::addColumn<int>("score");
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("said");
        const game::PlayedGame tenIn30{QDate(2027, 1, 1), 10, 30.0, 3.0, 100, 1};
        QTest::newRow("the first game") << QList<game::PlayedGame>{} << 10 << 20.0 << false;
        QTest::newRow("more rounds") << QList{tenIn30} << 11 << 44.0 << true;
        QTest::newRow("faster rounds") << QList{tenIn30} << 2 << 5.0 << true;
        QTest::newRow("neither") << QList{tenIn30} << 10 << 30.0 << false;
        QTest::newRow("none won") << QList{tenIn30} << 0 << 0.0 << false;
    }
    void aBeatenBestIsSaidWithTheSummary()
    {
        QFETCH(QList<game::PlayedGame>, before);
        QFETCH(int, score);
        QFETCH(double, total);
        QFETCH(bool, said);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.json"));
        // Written before History is built, which takes its games from the file. write() returns an
        // empty string on success, and the first game starts with no file at all.
        if (!before.isEmpty())
            QVERIFY(platform::StateFile(path).write(game::historyJson(before)).isEmpty());
        game::History history{platform::StateFile(path)};
        f->g().history = &history;
        f->state.Score = score;
        f->state.TotalTime = total;
        f->rt.date = QStringLiteral("1/2/2027");
        loseARound();

        const QString summary = game::rules::summaryText(score, total);
        const QString shown = f->c().lblScore.caption();
        QCOMPARE(shown, said ? summary + " That is a new personal best." : summary);
        // A screen reader reads the label's text: the sentence comes with the summary.
        QAccessibleInterface* label =
            QAccessible::queryAccessibleInterface(f->c().lblScore.widget());
        QVERIFY(label);
        QCOMPARE(label->text(QAccessible::Name), shown);
        // And the game is kept, whatever it beat.
        game::History reread{platform::StateFile(path)};
        // This second History reads the file anew, so the game must have reached the disk, even in
        // the row without a won round.
        QCOMPARE(reread.games().size(), before.size() + 1);
        QCOMPARE(reread.games().last().wonRounds, score);
        QCOMPARE(reread.games().last().date, QDate(2027, 1, 2));
    }

    // In a catalogue's language the sentence comes in it, after the summary.
    void theNewBestSentenceIsInTheSummarysLanguage()
    {
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(":/i18n/quillorn_de.qm")));
        QCoreApplication::installTranslator(&german);
        // Both sentences are translated as they are built, so the text stays German after the
        // translator is removed.
        const QString text = game::withNewPersonalBest(game::rules::summaryText(3, 7.5));
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(text, QStringLiteral("Du hast 3 Runden in 7.5 Sekunden gewonnen. 2.5 Sekunden pro "
                                      "Runde. Das ist ein neuer persönlicher Rekord."));
    }
};

QTEST_MAIN(TstGameOver)
#include "tst_game_over.moc"
