// SPDX-License-Identifier: MIT
// CPU cost of the main window's handlers, each with the repaint it causes, on
// the real windows offscreen over the scripted runtime; and of the least a bare
// Qt window does to answer a click, measured in the same process.
//   bench_handlers [--repetitions N]
#include "bench_row.h"
#include "main_fixture.h"
#include "ui/frm_graph.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs what the handler left pending: its repaint, as the event loop would next.
void settle() { QCoreApplication::processEvents(); }

testing::MainFixture& world()
{
    static testing::MainFixture* fixture = [] {
        auto* f = new testing::MainFixture;
        // The tick's own pump handles real events, as the real runtime's does.
        f->rt.pumpSource = [] { QCoreApplication::processEvents(); };
        settle();
        return f;
    }();
    return *fixture;
}

float g_clock = 1000.0f;

// A fresh round on goal 170 (bits 128, 32, 8, 2), from a reset game when a game
// has ended or has gone on long enough to change level.
void freshRound(testing::MainFixture& w)
{
    if (w.c().cmdPlayAgain.enabled() || w.state.Score >= 15) game::Reset(w.g());
    g_clock += 3.0f;
    w.startRound(170, g_clock);
    settle();
}

void BM_Tick(benchmark::State& st)
{
    auto& w = world();
    freshRound(w);
    for (auto _ : st) {
        // Ticks 1 to 7; the eighth ends the game and is ShowScores' own figure.
        if (w.state.RedStep >= 8) {
            st.PauseTiming();
            freshRound(w);
            st.ResumeTiming();
        }
        w.c().timer1.raiseTick();
        settle();
    }
}

void BM_ToggleBit(benchmark::State& st)
{
    auto& w = world();
    freshRound(w);
    for (auto _ : st) {
        w.c().cmdBlue[2]->click();
        settle();
    }
}

void BM_Submit(benchmark::State& st)
{
    auto& w = world();
    for (auto _ : st) {
        st.PauseTiming();
        freshRound(w);
        w.lightBits(170);
        settle();
        w.rt.clock.push_back(g_clock + 1.5f);
        st.ResumeTiming();
        w.c().cmdSubmit.click(); // a won round
        settle();
    }
}

// Apart, so a profiler can count just this: --toggle-collect='*measuredShowScores*'.
[[gnu::noinline]] void measuredShowScores(testing::MainFixture& w)
{
    game::ShowScores(w.g());
    settle();
}

void BM_ShowScores(benchmark::State& st)
{
    auto& w = world();
    for (auto _ : st) {
        st.PauseTiming();
        freshRound(w);
        // A game worth a validation code: 95 rounds in 300 s.
        w.state.Score = 95;
        w.state.TotalTime = 300.0;
        for (std::size_t i = 0; i < 95; ++i)
            w.state.RoundTimes[i] = 3.0f + 0.01f * float(i % 7);
        st.ResumeTiming();
        measuredShowScores(w);
    }
    game::Reset(w.g());
    settle();
}

void BM_GraphLoad(benchmark::State& st)
{
    game::GameState state;
    state.Score = 201;
    for (std::size_t i = 0; i < state.RoundTimes.size(); ++i)
        state.RoundTimes[i] = 2.0f + 6.0f * float(i % 13) / 13.0f;
    ui::FrmGraph graph(state);
    for (auto _ : st) {
        graph.show();
        settle();
        st.PauseTiming();
        graph.form()->widget()->close();
        QCoreApplication::sendPostedEvents();
        settle();
        st.ResumeTiming();
    }
}

// The baselines: a bare button whose click sets a label, and a bare window with
// a dozen labels opened and painted.
void BM_BareClick(benchmark::State& st)
{
    QWidget window;
    window.resize(337, 182);
    auto* label = new QLabel(&window);
    label->setGeometry(10, 10, 100, 20);
    auto* button = new QPushButton(QStringLiteral("Start"), &window);
    button->setGeometry(10, 40, 65, 25);
    int n = 0;
    QObject::connect(button, &QPushButton::clicked, label,
                     [&] { label->setText(QString::number(++n)); });
    window.show();
    settle();
    for (auto _ : st) {
        button->click();
        settle();
    }
}

void BM_BareWindow(benchmark::State& st)
{
    for (auto _ : st) {
        auto window = std::make_unique<QWidget>();
        window->resize(446, 146);
        for (int i = 0; i < 11; ++i)
            (new QLabel(QString::number(20 * i), window.get()))
                ->setGeometry(10 + 30 * i, 10, 28, 17);
        window->show();
        settle();
        st.PauseTiming();
        window.reset();
        settle();
        st.ResumeTiming();
    }
}

struct Figure {
    const char* benchmark;
    const char* row;
    const char* target;
    const char* baseline;
};
// One bound for every handler, well inside a 60 Hz frame (16.7 ms): past it a
// player could notice, below it nobody does.
// clang-format off
constexpr Figure kFigures[] = {
    {"BM_Tick", "one tick of timer1", "max 2", "BM_BareClick"},
    {"BM_ToggleBit", "one bit toggle", "max 2", "BM_BareClick"},
    {"BM_Submit", "one Submit (a won round)", "max 2", "BM_BareClick"},
    {"BM_ShowScores", "one ShowScores (95 won, with its code)", "max 2", "BM_BareClick"},
    {"BM_GraphLoad", "one graph load at 201 won rounds", "max 2", "BM_BareWindow"},
};
// clang-format on

const char* baselineName(const std::string& benchmark)
{
    return benchmark == "BM_BareClick" ? "button click sets a label" : "window of 11 labels";
}

// Keeps each repetition's CPU time per iteration, in milliseconds.
class RepetitionReporter final : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, std::vector<double>> cpuMs;

    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                cpuMs[run.run_name.function_name].push_back(run.GetAdjustedCPUTime() /
                                                            1e6); // reported in ns
    }
};

} // namespace

BENCHMARK(BM_Tick)->MeasureProcessCPUTime()->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ToggleBit)->MeasureProcessCPUTime()->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Submit)->MeasureProcessCPUTime()->Unit(benchmark::kNanosecond);
BENCHMARK(BM_ShowScores)->MeasureProcessCPUTime()->Unit(benchmark::kNanosecond);
BENCHMARK(BM_GraphLoad)->MeasureProcessCPUTime()->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BareClick)->MeasureProcessCPUTime()->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BareWindow)->MeasureProcessCPUTime()->Unit(benchmark::kNanosecond);

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--repetitions")
            repetitions = std::string("--benchmark_repetitions=") + argv[i + 1];
    // Google Benchmark's own options (a --benchmark_filter for a profiler) pass through.
    std::vector<char*> own;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--benchmark_", 0) == 0) own.push_back(argv[i]);
    args.resize(1);
    std::string minTime = "--benchmark_min_time=0.1";
    args.push_back(repetitions.data());
    args.push_back(minTime.data());
    args.insert(args.end(), own.begin(), own.end());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RepetitionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Figure& f : kFigures) {
        const auto value = reporter.cpuMs.find(f.benchmark);
        const auto base = reporter.cpuMs.find(f.baseline);
        if (value == reporter.cpuMs.end() || base == reporter.cpuMs.end()) {
            if (own.empty()) return 1;
            continue; // left out by the filter
        }
        bench::printRow(f.row, bench::Spread::of(value->second), bench::Spread::of(base->second),
                        "ms CPU", f.target, int(value->second.size()), baselineName(f.baseline));
    }
    return 0;
}
