// SPDX-License-Identifier: MIT
// How exactly timer1 keeps its period over rounds in progress (the ball moving,
// the labels changing, the tick's pump running), against a bare precise QTimer
// of the same interval running in the same process and event loop:
//   bench_timer [--rounds-10ms N] [--rounds-2000ms N]
// The real runtime and the real main window, on the display in force. The
// error of a period is how far it lies from the interval, either way.
#include "bench_row.h"
#include "game/game_state.h"
#include "game/main_game.h"
#include "platform/qt_runtime.h"
#include "ui/frm_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Periods {
    std::vector<double> timer1, bare;
};

class Measurement {
public:
    Measurement(ui::FrmMain& frm, int interval, int rounds)
        : m_frm(frm), m_interval(interval), m_roundsLeft(rounds)
    {
        m_bare.setTimerType(Qt::PreciseTimer);
        m_bare.setInterval(interval);
        QObject::connect(
            &m_bare, &QTimer::timeout, &m_bare, [this] { stamp(m_lastBare, m_periods.bare); },
            Qt::DirectConnection);
        // Timestamps first, then the game's own handler, as wired by the window.
        game::MainGame& g = m_frm.game();
        m_frm.controls().timer1.onTick([this, &g] {
            stamp(m_lastTick, m_periods.timer1);
            game::ComputerTick(g);
            if (!m_frm.controls().timer1.enabled())
                QTimer::singleShot(50, &m_bare, [this] { nextRound(); });
        });
    }

    Periods run()
    {
        m_clock.start();
        m_lastBare = now();
        m_bare.start();
        nextRound();
        m_loop.exec();
        m_bare.stop();
        return m_periods;
    }

private:
    double now() const { return double(m_clock.nsecsElapsed()) / 1e6; }

    void stamp(double& last, std::vector<double>& into)
    {
        const double t = now();
        into.push_back(std::abs(t - last - m_interval));
        last = t;
    }

    void nextRound()
    {
        if (m_roundsLeft-- == 0) {
            m_loop.quit();
            return;
        }
        // Start refuses a round in the last 20 s before midnight with a message box.
        while (QTime::currentTime().msecsSinceStartOfDay() > 86370 * 1000)
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        game::MainControls& c = m_frm.controls();
        if (c.cmdPlayAgain.enabled()) c.cmdPlayAgain.click();
        c.cmdStart.click();
        // The round's delay, set as a late level sets it: a new period starts now.
        c.timer1.setInterval(m_interval);
        m_lastTick = now();
    }

    ui::FrmMain& m_frm;
    int m_interval;
    int m_roundsLeft;
    QTimer m_bare;
    QEventLoop m_loop;
    QElapsedTimer m_clock;
    double m_lastTick = 0, m_lastBare = 0;
    Periods m_periods;
};

int option(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name) return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    game::GameState state;
    platform::QtRuntime runtime;
    ui::FrmMain frm(state, runtime);
    frm.load();
    frm.show();

    struct Case {
        int interval, rounds;
    };
    const Case cases[] = {{10, option(argc, argv, "--rounds-10ms", 50)},
                          {2000, option(argc, argv, "--rounds-2000ms", 3)}};
    for (const Case& k : cases) {
        Measurement m(frm, k.interval, k.rounds);
        const Periods p = m.run();
        const std::string at = " at " + std::to_string(k.interval) + " ms";
        bench::printRow(("timer1 period error, median," + at).c_str(), bench::median(p.timer1),
                        bench::median(p.bare), "ms", "plus 0.5", int(p.timer1.size()));
        bench::printRow(("timer1 period error, p99," + at).c_str(), bench::quantile(p.timer1, 0.99),
                        bench::quantile(p.bare, 0.99), "ms", "plus 0.5", int(p.timer1.size()));
    }
    return 0;
}
