// SPDX-License-Identifier: MIT
// The timer's catch-up: a timer that fires late (as a browser fires a hidden
// page's) raises every tick it missed, in order, on the steady clock.
#include "platform/timer.h"
#include "scripted_runtime.h"

#include <QList>
#include <QTest>

using platform::Timer;
using testing::ScriptedRuntime;

class TstTimer : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Each step moves the steady clock to a reading and asks for the due ticks.
    void dueTicksFollowTheSteadyClock_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QList<int>>("readings");
        QTest::addColumn<QList<int>>("ran");
        QTest::newRow("on time") << 10 << QList{10, 20, 30} << QList{1, 1, 1};
        QTest::newRow("early fire raises nothing") << 10 << QList{9, 10, 19} << QList{0, 1, 0};
        QTest::newRow("a second late at 10 ms")
            << 10 << QList{1000, 1005, 1010} << QList{100, 0, 1};
        QTest::newRow("a part period carries over") << 300 << QList{1000, 1200} << QList{3, 1};
        QTest::newRow("a still clock") << 10 << QList{0, 0} << QList{0, 0};
        QTest::newRow("long interval") << 1000 << QList{999, 1000, 4999} << QList{0, 1, 3};
    }
    void dueTicksFollowTheSteadyClock()
    {
        QFETCH(int, interval);
        QFETCH(QList<int>, readings);
        QFETCH(QList<int>, ran);
        ScriptedRuntime rt;
        Timer timer(rt);
        int ticks = 0;
        timer.onTick([&] { ++ticks; });
        timer.setInterval(interval);
        timer.setEnabled(true);
        int total = 0;
        for (int i = 0; i < readings.size(); ++i) {
            rt.steadyMs = readings[i];
            const int n = timer.raiseDueTicks();
            QCOMPARE(n, ran[i]);
            total += n;
            QCOMPARE(ticks, total);
        }
    }

    // The period starts when the timer is enabled, not when it was made.
    void periodStartsAtEnabling()
    {
        ScriptedRuntime rt;
        rt.steadyMs = 5000;
        Timer timer(rt);
        int ticks = 0;
        timer.onTick([&] { ++ticks; });
        timer.setInterval(100);
        rt.steadyMs = 7000;
        timer.setEnabled(true);
        rt.steadyMs = 7250;
        QCOMPARE(timer.raiseDueTicks(), 2);
        // Shortening the interval starts a new period, as enabling does.
        timer.setInterval(10);
        rt.steadyMs = 7285;
        QCOMPARE(timer.raiseDueTicks(), 3);
        QCOMPARE(ticks, 5);
    }

    // The computer's last step disables the timer: the ticks still owed after it
    // are not raised, then or later.
    void disablingInAHandlerStopsTheCatchUp()
    {
        ScriptedRuntime rt;
        Timer timer(rt);
        int ticks = 0;
        timer.onTick([&] {
            if (++ticks == 8) timer.setEnabled(false);
        });
        timer.setInterval(10);
        timer.setEnabled(true);
        rt.steadyMs = 1000;
        QCOMPARE(timer.raiseDueTicks(), 8);
        rt.steadyMs = 2000;
        QCOMPARE(timer.raiseDueTicks(), 0);
        QCOMPARE(ticks, 8);
    }

    // A handler that enables the timer anew begins a new period from the clock's
    // reading then: the old period's missed ticks are forgotten.
    void restartingInAHandlerBeginsANewPeriod()
    {
        ScriptedRuntime rt;
        Timer timer(rt);
        int ticks = 0;
        timer.onTick([&] {
            if (++ticks == 3) timer.setEnabled(true);
        });
        timer.setInterval(10);
        timer.setEnabled(true);
        rt.steadyMs = 100;
        QCOMPARE(timer.raiseDueTicks(), 3);
        rt.steadyMs = 125;
        QCOMPARE(timer.raiseDueTicks(), 2);
        QCOMPARE(ticks, 5);
    }

    // A handler pumps events; a late timer firing inside that pump runs nothing
    // there, and the outer catch-up goes on with the ticks in order.
    void aFireInsideTheHandlerNestsNothing()
    {
        ScriptedRuntime rt;
        Timer timer(rt);
        QList<int> order;
        int depth = 0;
        timer.onTick([&] {
            ++depth;
            order << depth;
            QCOMPARE(timer.raiseDueTicks(), 0);
            --depth;
        });
        timer.setInterval(10);
        timer.setEnabled(true);
        rt.steadyMs = 40;
        QCOMPARE(timer.raiseDueTicks(), 4);
        QCOMPARE(order, (QList{1, 1, 1, 1}));
    }

    void stillTimersRaiseNothing_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("ended");
        QTest::newRow("disabled") << false << 10 << false;
        QTest::newRow("interval 0") << true << 0 << false;
        QTest::newRow("after the program's end") << true << 10 << true;
    }
    void stillTimersRaiseNothing()
    {
        QFETCH(bool, enabled);
        QFETCH(int, interval);
        QFETCH(bool, ended);
        ScriptedRuntime rt;
        Timer timer(rt);
        int ticks = 0;
        timer.onTick([&] { ++ticks; });
        timer.setInterval(interval);
        timer.setEnabled(enabled);
        if (ended) rt.endProgram();
        rt.steadyMs = 1000;
        QCOMPARE(timer.raiseDueTicks(), 0);
        QCOMPARE(timer.raiseTick(), false);
        QCOMPARE(ticks, 0);
    }

    // The hidden page's wake-up reaches every enabled timer, including one a
    // handler made meanwhile, and none that is gone.
    void allDueTicksReachEveryTimer()
    {
        ScriptedRuntime rt;
        Timer a(rt);
        int aTicks = 0;
        a.onTick([&] { ++aTicks; });
        a.setInterval(10);
        a.setEnabled(true);
        int bTicks = 0;
        {
            Timer b(rt);
            b.onTick([&] { ++bTicks; });
            b.setInterval(25);
            b.setEnabled(true);
            rt.steadyMs = 50;
            Timer::raiseAllDueTicks();
            QCOMPARE(aTicks, 5);
            QCOMPARE(bTicks, 2);
        }
        rt.steadyMs = 100;
        Timer::raiseAllDueTicks();
        QCOMPARE(aTicks, 10);
        QCOMPARE(bTicks, 2);
    }
};

QTEST_GUILESS_MAIN(TstTimer)
#include "tst_timer.moc"
