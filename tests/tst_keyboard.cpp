// SPDX-License-Identifier: MIT
// Keyboard play: the mapped bit keys and Space, typed while Submit has the focus.
#include "main_fixture.h"
#include "platform/key_code.h"

#include <QKeyEvent>
#include <QTest>

#include <memory>

using testing::MainFixture;

// Plays rounds by typing into the real main window and then compares the game state with what the
// controls show. Each test gets a fresh MainFixture with the keys a s d f j k l ; and usually
// starts a round with a chosen goal. Keys go to whichever widget has the focus, so a change of
// focus decides whether they count. Timer ticks are raised by hand and the clock is fed with
// prepared times, so the tests do not wait for real time.
class TstKeyboard : public QObject {
    Q_OBJECT
    std::unique_ptr<MainFixture> f;

    // KeyMap is used from entry 1 to 8, the first being worth 128 and the last 1, so the fourth
    // key, f, is worth 16. The argument must hold at least eight characters.
    void setKeys(const QByteArray& keys)
    {
        for (int i = 0; i < 8; ++i)
            f->state.KeyMap[std::size_t(i + 1)] = std::uint8_t(keys[i]);
    }
    // Sends the key to the focused widget and not to Submit by name; the tests in which the focus
    // moves to another button depend on this.
    void type(char c)
    {
        QWidget* w = f->c().frmMain.widget()->focusWidget();
        QVERIFY(w);
        QTest::keyClick(w, c);
    }

  private Q_SLOTS:
    void init()
    {
        f = std::make_unique<MainFixture>();
        setKeys("asdfjkl;");
    }
    void cleanup() { f.reset(); }

    void mappedKeysToggleTheirBits_data()
    {
        QTest::addColumn<char>("key");
        QTest::addColumn<int>("sum");
        QTest::newRow("a is 128") << 'a' << 128;
        QTest::newRow("s is 64") << 's' << 64;
        QTest::newRow("semicolon is 1") << ';' << 1;
        QTest::newRow("capital A is another key") << 'A' << 0;
        QTest::newRow("unmapped") << 'q' << 0;
    }
    void mappedKeysToggleTheirBits()
    {
        QFETCH(char, key);
        QFETCH(int, sum);
        f->startRound(200);
        type(key);
        QCOMPARE(int(f->state.BlueSum), sum);
        // The sum is also read back from the pictures on the blue buttons, so the state and the
        // display must agree.
        QCOMPARE(f->litValue(f->c().cmdBlue, f->c().imgBlue1.picture()), sum);
        QCOMPARE(f->state.KeyToggles, sum ? 1 : 0);
        QCOMPARE(f->state.MouseToggles, std::int16_t(0));
        QVERIFY(f->c().cmdSubmit.hasFocus());
    }

    // Typed on a Russian layout, the home row's keys are still a s d f j k l ;.
    void theDefaultKeysSitOnTheHomeRowOfEveryLayout()
    {
        if (platform::nativeKeys() != platform::NativeKeys::XKeycode)
            QSKIP("the physical keys here are X keycodes");
        f->startRound(200);
        const QString homeRow = QStringLiteral("фываолдж");
        // X keycodes of the keys in the places of a s d f and j k l ;. The jump from 41 to 44
        // passes over the two keys between f and j.
        const quint32 places[] = {38, 39, 40, 41, 44, 45, 46, 47};
        for (int i = 0; i < 8; ++i) {
            // Both the key and the text of the event are Cyrillic, so only the native code can
            // lead to the mapped bit.
            QKeyEvent press(QEvent::KeyPress, homeRow.at(i).toUpper().unicode(), Qt::NoModifier,
                            places[i], 0, 0, homeRow.mid(i, 1));
            QApplication::sendEvent(f->c().frmMain.widget()->focusWidget(), &press);
            // The bits fill up from the top: after the first key 255 >> 1 is 127, leaving 128,
            // after the second the sum is 192, and after the eighth 255.
            QCOMPARE(int(f->state.BlueSum), 255 & ~(255 >> (i + 1)));
        }
        QCOMPARE(f->state.KeyToggles, 8);
    }

    void aKeyCountsOnceOnTheKeyboard_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<bool>("litBefore");
        QTest::addColumn<bool>("litAfter");
        QTest::newRow("lights") << 0 << false << true;
        QTest::newRow("unlights") << 0 << true << false;
        // From a score of 80 a lit bit stays lit when its key is pressed, but the press is still
        // counted as a toggle.
        QTest::newRow("kept lit from 80") << 80 << true << true;
    }
    void aKeyCountsOnceOnTheKeyboard()
    {
        QFETCH(int, score);
        QFETCH(bool, litBefore);
        QFETCH(bool, litAfter);
        f->state.Score = score;
        f->startRound(200);
        if (litBefore) f->lightBits(4); // by mouse: one mouse toggle
        // Taken after the mouse click above, because the count to compare with differs between the
        // rows.
        const auto mouse = f->state.MouseToggles;
        type('k');
        QCOMPARE(f->blueLit(5), litAfter);
        QCOMPARE(f->state.KeyToggles, 1);
        QCOMPARE(f->state.MouseToggles, mouse);
    }

    // Here x stands at 64, 16 and 1. The second press turns 64 off again and does not move on to
    // the next place that has the same key.
    void aKeyMappedTwiceTogglesOnlyTheHigherBit()
    {
        setKeys("axdxjklx");
        f->startRound(200);
        type('x');
        QCOMPARE(int(f->state.BlueSum), 64);
        type('x');
        QCOMPARE(int(f->state.BlueSum), 0);
    }

    void aBitMappedToSpaceCannotBeToggled()
    {
        // Space takes the place of the semicolon, worth 1. It keeps its meaning as the answer key,
        // so that bit cannot be reached from the keyboard.
        setKeys("asdfjkl ");
        f->startRound(1);
        type(' ');
        QCOMPARE(int(f->state.BlueSum), 0);
        QVERIFY(f->c().cmdSubmit.enabled()); // Space with nothing lit does nothing
        QCOMPARE(f->state.KeyToggles, 0);
    }

    void spaceWithTheRightSumShowsItWithoutCounting()
    {
        auto& c = f->c();
        f->state.Score = 25;
        f->startRound(129, 100.0f);
        c.timer1.raiseTick();
        c.timer1.raiseTick(); // the goal has vanished
        // 128 + 1 is 129, the goal, so the Space that follows is a right answer.
        type('a');
        type(';');
        type(' ');
        QCOMPARE(f->state.Score, 25);
        QCOMPARE(c.frmMain.caption(), QStringLiteral("Score: 25, Now playing round: 26"));
        QCOMPARE(c.lblBlueTotal.caption(), QStringLiteral(" 129"));
        QVERIFY(c.lblGoal.visible() && c.imgBitValues.visible() && c.lblRedTotal.visible());
        QVERIFY(c.cmdStart.enabled() && c.cmdStart.hasFocus());
        QVERIFY(!c.cmdSubmit.enabled());
        QVERIFY(c.timer1.enabled());
        // Entry 25 is for round 26, as the entries count from 0. It stays empty because Space does
        // not win the round.
        QCOMPARE(f->state.RoundTimes[25], 0.0f);
        QCOMPARE(c.lblSpeed.caption(), QStringLiteral("Last: n/a , SPR: n/a"));
        // Mapped keys now reach Start, which has no key handler.
        type('s');
        QCOMPARE(int(f->state.BlueSum), 129);
        // The computer goes on; its next tick hides the goal again.
        c.timer1.raiseTick();
        QVERIFY(!c.lblGoal.visible());
        // With the two ticks before Space and the one just above, these five make eight, after
        // which the game is over.
        for (int t = 0; t < 5; ++t)
            c.timer1.raiseTick();
        QCOMPARE(c.frmMain.caption(), QStringLiteral("Score: 25"));
        QCOMPARE(c.frmMain.height(), 6270);
    }

    void startAfterARightSpaceAnswerReplaysTheRound()
    {
        auto& c = f->c();
        f->startRound(2);
        type('l');
        type(' ');
        c.timer1.raiseTick();
        // The round was not won, so Start plays round 1 again, with the red side back at its first
        // step and its lights out.
        f->startRound(3);
        QCOMPARE(int(f->state.RedStep), 1);
        QCOMPARE(c.frmMain.caption(), QStringLiteral("Score: 0, Now playing round: 1"));
        QVERIFY(c.timer1.enabled());
        QCOMPARE(f->litValue(c.cmdRed, c.imgRed1.picture()), 0);
    }

    void spaceWithAWrongSumEndsTheGameAtOnce()
    {
        auto& c = f->c();
        f->startRound(7);
        // f is worth 16 and the goal is 7, so Space gives a wrong answer.
        type('f');
        c.timer1.raiseTick();
        type(' ');
        QVERIFY(!c.timer1.enabled());
        // raiseTick() returns false here because the timer has been stopped.
        QVERIFY(!c.timer1.raiseTick());
        QCOMPARE(c.frmMain.caption(), QStringLiteral("Score: 0"));
        QCOMPARE(c.frmMain.height(), 6270);
        QCOMPARE(c.lblSpeed.caption(), QStringLiteral("Last: n/a , SPR: n/a"));
        QCOMPARE(f->litValue(c.cmdRed, c.imgRed1.picture()), 0);
    }

    void spaceNeverAlsoSubmits()
    {
        f->startRound(16, 10.0f);
        type('f');
        // A Submit would find the right sum and a time, and would raise the score and set RoundEnd
        // to 11. Both staying at 0 shows that none took place.
        f->rt.clock.push_back(11.0f); // a Submit would read the clock
        type(' ');
        QCOMPARE(f->state.Score, 0);
        QCOMPARE(f->state.RoundEnd, 0.0f);
    }

    void enterSubmits()
    {
        f->startRound(16, 10.0f);
        type('f');
        f->rt.clock.push_back(12.0f);
        QTest::keyClick(f->c().cmdSubmit.widget(), Qt::Key_Return);
        QCOMPARE(f->state.Score, 1);
        // The round began at 10 and was submitted at 12, so the first entry holds 2 seconds.
        QCOMPARE(f->state.RoundTimes[0], 2.0f);
    }

    void keysDoNothingOnceTheFocusHasMovedAway()
    {
        auto& c = f->c();
        f->startRound(200);
        // Clicking a red button takes the focus from Submit, while the blue click further down
        // gives it back. That blue button is worth 1, so a then brings the sum to 129.
        QTest::mouseClick(c.cmdRed[3]->widget(), Qt::LeftButton);
        QVERIFY(!c.cmdSubmit.hasFocus());
        type('a');
        QCOMPARE(int(f->state.BlueSum), 0);
        QTest::mouseClick(c.cmdBlue[7]->widget(), Qt::LeftButton);
        QVERIFY(c.cmdSubmit.hasFocus());
        type('a');
        QCOMPARE(int(f->state.BlueSum), 129);
    }
};

QTEST_MAIN(TstKeyboard)
#include "tst_keyboard.moc"
