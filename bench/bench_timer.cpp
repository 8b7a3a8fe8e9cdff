// SPDX-License-Identifier: MIT
// How exactly timer1 keeps its period over rounds in progress (the ball moving,
// the labels changing, the tick's pump running), against a bare precise QTimer
// of the same interval in a bare program of its own, run at the same time, so
// that both see the same machine and neither disturbs the other's event loop:
//   bench_timer [--rounds-10ms N] [--rounds-2000ms N]
//   bench_timer --bare INTERVAL PERIODS   (the bare program: one error per line)
// The real runtime and the real main window, on the display in force. The
// error of a period is how far it lies from the interval, either way.
#include "bench_row.h"
#include "game/game_state.h"
#include "game/main_game.h"
#include "platform/qt_runtime.h"
#include "ui/frm_main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

double errorMs(double& last, const QElapsedTimer& clock, int interval)
{
    const double t = double(clock.nsecsElapsed()) / 1e6;
    const double error = std::abs(t - last - interval);
    last = t;
    return error;
}

// The bare program: a precise QTimer alone in its event loop.
int bareTimer(int interval, int periods)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(interval);
    QElapsedTimer clock;
    double last = 0;
    int left = periods;
    QObject::connect(
        &timer, &QTimer::timeout, &timer,
        [&] {
            std::printf("%.6f\n", errorMs(last, clock, interval));
            if (--left == 0) QCoreApplication::quit();
        },
        Qt::DirectConnection);
    clock.start();
    timer.start();
    const int status = QCoreApplication::exec();
    std::fflush(stdout);
    return status;
}

// Starts the bare program beside us; its errors are read when it has ended.
class BareTimer {
  public:
    BareTimer(const char* self, int interval, int periods)
    {
        m_process.setProgram(QString::fromLocal8Bit(self));
        m_process.setArguments(
            {QStringLiteral("--bare"), QString::number(interval), QString::number(periods)});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        m_process.waitForStarted();
    }

    std::vector<double> errors()
    {
        m_process.waitForFinished(-1);
        std::vector<double> values;
        for (const QByteArray& line : m_process.readAllStandardOutput().split('\n'))
            if (!line.isEmpty()) values.push_back(line.toDouble());
        return values;
    }

  private:
    QProcess m_process;
};

class Measurement {
  public:
    Measurement(ui::FrmMain& frm, int interval, int rounds)
        : m_frm(frm), m_interval(interval), m_roundsLeft(rounds)
    {
        // Timestamps first, then the game's own handler, as wired by the window.
        game::MainGame& g = m_frm.game();
        m_frm.controls().timer1.onTick([this, &g] {
            m_errors.push_back(errorMs(m_lastTick, m_clock, m_interval));
            game::ComputerTick(g);
            if (!m_frm.controls().timer1.enabled())
                QTimer::singleShot(50, &m_context, [this] { nextRound(); });
        });
    }

    std::vector<double> run()
    {
        m_clock.start();
        nextRound();
        m_loop.exec();
        return m_errors;
    }

  private:
    double now() const { return double(m_clock.nsecsElapsed()) / 1e6; }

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
    QObject m_context;
    QEventLoop m_loop;
    QElapsedTimer m_clock;
    double m_lastTick = 0;
    std::vector<double> m_errors;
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
    if (argc == 4 && std::string(argv[1]) == "--bare") {
        QApplication app(argc, argv);
        return bareTimer(std::max(1, std::atoi(argv[2])), std::max(1, std::atoi(argv[3])));
    }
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
        // Eight periods a round, the bare timer as many, over the same spell.
        BareTimer bare(argv[0], k.interval, 8 * k.rounds);
        Measurement m(frm, k.interval, k.rounds);
        const std::vector<double> timer1 = m.run();
        const std::vector<double> alone = bare.errors();
        const std::string at = " at " + std::to_string(k.interval) + " ms";
        const char* baseline = "bare QTimer, own process";
        bench::printRow(("timer1 period error, median," + at).c_str(), bench::Spread::of(timer1),
                        bench::Spread::of(alone), "ms", "plus 0.5", int(timer1.size()), baseline);
        bench::printRow(("timer1 period error, p99," + at).c_str(),
                        bench::Spread::single(bench::quantile(timer1, 0.99)),
                        bench::Spread::single(bench::quantile(alone, 0.99)), "ms", "plus 0.5",
                        int(timer1.size()), baseline);
    }
    return 0;
}
