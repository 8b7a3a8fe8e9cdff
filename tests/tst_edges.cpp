// SPDX-License-Identifier: MIT
// Regression tests for the edges a hammering player reaches: counters at their
// limits, keys that do not fit a byte, and windows closed inside a pump.
#include "main_fixture.h"
#include "ui/frm_splash.h"

#include <QKeyEvent>
#include <QTest>

#include <limits>
#include <memory>

using testing::MainFixture;

// Drives the game with real key events, hand-raised clock ticks and scripted pump actions, and
// checks its state where counts, key codes or nested events reach a limit. init() gives each case
// a new fixture with eight keys mapped. An action pushed to pumpActions runs when the code under
// test next pumps events, so it has to be queued before the tick or click that is meant to run it.
class TstEdges : public QObject {
    Q_OBJECT
    std::unique_ptr<MainFixture> f;

    void defaultKeys()
    {
        const char keys[] = "asdfjkl;";
        // KeyMap is filled from index 1: 'a' goes to 1 and ';' to 8, and the array's terminating
        // zero is left out. In the sum 'a' is worth 128 and 'l', at 7, is worth 2.
        for (int i = 0; i < 8; ++i)
            f->state.KeyMap[std::size_t(i + 1)] = std::uint8_t(keys[i]);
    }

  private Q_SLOTS:
    void init()
    {
        f = std::make_unique<MainFixture>();
        defaultKeys();
    }
    void cleanup() { f.reset(); }

    void keyTogglesHoldAtTheirLimit()
    {
        f->startRound(3);
        f->state.KeyToggles = std::numeric_limits<std::int32_t>::max();
        f->state.MouseToggles = 5;
        QTest::keyClick(f->c().cmdSubmit.widget(), 'a');
        QCOMPARE(f->state.KeyToggles, std::numeric_limits<std::int32_t>::max());
        QCOMPARE(f->state.MouseToggles, std::int16_t(5));
        QCOMPARE(int(f->state.BlueSum), 128);
    }

    void mappedKeyAtTheMouseLimitLeavesTheMouseCount()
    {
        f->startRound(3);
        f->state.MouseToggles = 32767;
        QTest::keyClick(f->c().cmdSubmit.widget(), 's');
        QCOMPARE(f->state.MouseToggles, std::int16_t(32767));
        QCOMPARE(f->state.KeyToggles, 1);
    }

    void aCharacterWiderThanAByteDoesNothingInPlay()
    {
        f->startRound(3);
        f->state.KeyMap[1] = 0xAC; // the low byte of U+20AC must not match
        QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20ac)));
        QApplication::sendEvent(f->c().cmdSubmit.widget(), &euro);
        QCOMPARE(int(f->state.BlueSum), 0);
        QCOMPARE(f->state.KeyToggles, 0);
        QVERIFY(f->c().cmdSubmit.enabled());
    }

    void aWrongSpaceAnswerInsideATicksPumpEndsTheGameOnce()
    {
        auto& c = f->c();
        f->startRound(100);
        c.timer1.raiseTick();
        // Queued only after the first tick, so it runs in the second tick's pump. 'a' gives 128
        // against the 100 asked for, so Space loses.
        f->rt.pumpActions.push_back([&] {
            QTest::keyClick(c.cmdSubmit.widget(), 'a');
            QTest::keyClick(c.cmdSubmit.widget(), Qt::Key_Space);
        });
        const int reseedsBefore = f->rt.reseeds;
        c.timer1.raiseTick();
        QCOMPARE(c.frmMain.caption(), QStringLiteral("Score: 0"));
        QCOMPARE(c.frmMain.height(), 6270);
        QVERIFY(!c.timer1.enabled());
        // One game over: the validation code was built once.
        QCOMPARE(f->rt.reseeds, reseedsBefore + 1);
        // The interrupted tick finished its own step and nothing more.
        QCOMPARE(int(f->state.RedStep), 3);
        QVERIFY(!c.timer1.raiseTick());
    }

    void startThatFindsTheClockRunningStartsAFreshRound()
    {
        auto& c = f->c();
        f->startRound(2);
        // 'l' gives 2, the sum asked for, so Space wins the round and the clock goes on running
        // with Start enabled.
        QTest::keyClick(c.cmdSubmit.widget(), 'l');
        QTest::keyClick(c.cmdSubmit.widget(), Qt::Key_Space);
        QVERIFY(c.timer1.enabled() && c.cmdStart.enabled());
        c.timer1.raiseTick();
        c.timer1.raiseTick();
        f->startRound(255);
        QCOMPARE(int(f->state.RedStep), 1);
        QCOMPARE(int(f->state.RedSum), 0);
        // 255 has all eight red bits set, so a step skipped by the restart would lower the value
        // read back.
        for (int t = 0; t < 8; ++t)
            c.timer1.raiseTick();
        QCOMPARE(f->litValue(c.cmdRed, c.imgRed1.picture()), 255);
        QCOMPARE(c.frmMain.caption(), QStringLiteral("Score: 0"));
    }

    // The window closed here is the splash form's own, from inside the pump that Begin runs. The
    // program must end once, make no runtime call afterwards, and neither show the main window nor
    // map a key.
    void closingTheMainWindowInsideBeginsPump()
    {
        testing::ScriptedRuntime rt;
        game::GameState state;
        ui::FrmMain frmMain(state, rt);
        ui::FrmSplash frmSplash(state, rt, frmMain);
        frmSplash.load();
        frmSplash.show();
        rt.pumpActions.push_back([&] { frmSplash.form().widget()->close(); });
        frmSplash.cmdBegin().click();
        QCOMPARE(rt.endCalls, 1);
        QCOMPARE(rt.callsAfterEnd, 0);
        QVERIFY(!frmMain.form().shown());
        QCOMPARE(int(state.KeyMap[1]), 0);
    }
};

QTEST_MAIN(TstEdges)
#include "tst_edges.moc"
