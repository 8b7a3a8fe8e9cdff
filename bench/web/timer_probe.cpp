// SPDX-License-Identifier: MIT
// The computer's clock in a browser: timer1 of the real main window over
// rounds in progress (the ball moving, the labels changing, the tick's pump
// running), as bench_timer measures it on a desktop, but driven by the page's
// own event loop, since a page has no nested one. Rounds follow each other
// without end; after each it prints one line to the console:
//   round N interval I errors E1 E2 ... lateness L hidden H
// the period errors of its ticks (how far each lies from the interval, either
// way), how late its eighth tick came against real time, in milliseconds, and
// whether the page was hidden. Before the first, the baseline: a bare precise
// QTimer of the same interval, with no window drawn,
//   bare errors E1 E2 ...
// run_bench_web.py reads them, and hides the page for a while.
#include "game/game_state.h"
#include "game/main_game.h"
#include "platform/bundled_fonts.h"
#include "platform/qt_runtime.h"
#include "ui/frm_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

bool pageHidden()
{
    EmscriptenVisibilityChangeEvent status{};
    return emscripten_get_visibility_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.hidden;
}

// The bare timer's periods, then `then`.
void bareTimer(int interval, int periods, std::function<void()> then)
{
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    auto* line = new QString;
    auto* last = new double(0);
    auto* left = new int(periods);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(interval);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        const double t = double(clock->nsecsElapsed()) / 1e6;
        *line += QStringLiteral(" %1").arg(std::abs(t - *last - interval), 0, 'f', 3);
        *last = t;
        if (--*left == 0) {
            timer->stop();
            std::printf("bare errors%s\n", qPrintable(*line));
            std::fflush(stdout);
            then();
        }
    });
    clock->start();
    timer->start();
}

class Probe {
  public:
    Probe(ui::FrmMain& frm, int interval) : m_frm(frm), m_interval(interval)
    {
        game::MainGame& g = m_frm.game();
        m_frm.controls().timer1.onTick([this, &g] {
            const double t = now();
            m_line += QStringLiteral(" %1").arg(std::abs(t - m_last - m_interval), 0, 'f', 3);
            m_last = t;
            ++m_ticks;
            game::ComputerTick(g);
            if (!m_frm.controls().timer1.enabled()) {
                const double late = t - m_start - double(m_ticks) * m_interval;
                std::printf("round %d interval %d errors%s lateness %.3f hidden %d\n", m_round,
                            m_interval, qPrintable(m_line), late, int(pageHidden()));
                std::fflush(stdout);
                QTimer::singleShot(50, [this] { nextRound(); });
            }
        });
        m_clock.start();
    }

    void nextRound()
    {
        ++m_round;
        m_line.clear();
        m_ticks = 0;
        game::MainControls& c = m_frm.controls();
        if (c.cmdPlayAgain.enabled()) c.cmdPlayAgain.click();
        c.cmdStart.click();
        // The round's delay, as a late level sets it: a new period starts now.
        c.timer1.setInterval(m_interval);
        m_start = m_last = now();
    }

  private:
    double now() const { return double(m_clock.nsecsElapsed()) / 1e6; }

    ui::FrmMain& m_frm;
    int m_interval;
    int m_round = 0;
    int m_ticks = 0;
    QElapsedTimer m_clock;
    double m_start = 0;
    double m_last = 0;
    QString m_line;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::addBundledFonts();
    QApplication::setQuitOnLastWindowClosed(false);
    // On the heap: exec() never returns in a page, and main's frame is gone.
    auto* state = new game::GameState;
    auto* runtime = new platform::QtRuntime;
    auto* frm = new ui::FrmMain(*state, *runtime);
    frm->load();
    bareTimer(10, 200, [frm] {
        frm->show();
        auto* probe = new Probe(*frm, 10);
        QTimer::singleShot(200, [probe] { probe->nextRound(); });
    });
    return QApplication::exec();
}
