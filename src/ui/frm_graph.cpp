// SPDX-License-Identifier: MIT
#include "ui/frm_graph.h"

#include "platform/chart.h"
#include "platform/label.h"
#include "platform/text.h"
#include "ui/pictures.h"

#include <QCoreApplication>
#include <QObject>
#include <QWidget>

#include <algorithm>
#include <array>
#include <span>

namespace ui {

using platform::Align;
using platform::Look;

// The window's texts in the player's language.
struct GraphTexts {
    Q_DECLARE_TR_FUNCTIONS(frmGraph)
};

namespace {

// The plot's axes: 30 twips a round from x = 500, 100 twips a second from the top.
constexpr int kRoundZeroX = 500;
constexpr int kTwipsPerRound = 30;
constexpr float kTwipsPerSecond = 100.0f;
constexpr int kAxisBottom = 1700;
constexpr int kRightEdge = 6500;

struct LineRow {
    const char* name;
    int x1, y1, x2, y2;
};

// Lines of the description; kept drawings, drawn before the load handler's own.
// clang-format off
constexpr LineRow kLines[] = {
    {"Line1", 500, 1700, 6500, 1700}, // bottom axis
    {"Line2", 500, 0, 500, 1700},     // seconds axis, round 0
    {"Line3", 1100, 0, 1100, 1700},   // round 20
    {"Line4", 1700, 0, 1700, 1700},   // round 40
    {"Line5", 2300, 0, 2300, 1700},   // round 60
    {"Line6", 2900, 0, 2900, 1700},   // round 80
    {"Line7", 3500, 0, 3500, 1700},   // round 100
    {"Line8", 6500, 0, 6500, 1700},   // round 200, right edge
    {"Line9", 500, 0, 6500, 0},       // top edge
};
// clang-format on

struct LabelRow {
    int number; // Label1 .. Label11
    const char* caption;
    int left, top, width, height;
    Align align;
    bool wordWrap;
};

// clang-format off
constexpr LabelRow kLabels[] = {
    {9, "0", 270, 0, 180, 255, Align::Right, false},
    {10, "8", 270, 720, 180, 255, Align::Right, false},
    {11, "16", 270, 1560, 180, 255, Align::Right, false},
    {3, "20", 980, 1720, 255, 255, Align::Center, false},
    {4, "40", 1580, 1720, 255, 255, Align::Center, false},
    {5, "60", 2180, 1720, 255, 255, Align::Center, false},
    {6, "80", 2780, 1720, 255, 255, Align::Center, false},
    {7, "100", 3380, 1720, 255, 255, Align::Center, false},
    {8, "200", 6380, 1720, 255, 255, Align::Center, false},
    {2, QT_TRANSLATE_NOOP("frmGraph", "Round"), 480, 1935, 6015, 255, Align::Center, false},
    // Too narrow for two letters: the wrap puts one letter on each line.
    {1, QT_TRANSLATE_NOOP("frmGraph", "Seconds"), 120, 120, 135, 1335, Align::Left, true},
};
// clang-format on

// A word written down the left edge: a letter a line, each wrapped at a blank
// ("S e c o n d s").
QString downward(const QString& word)
{
    QString letters;
    for (const QChar c : word) {
        if (!letters.isEmpty()) letters += QLatin1Char(' ');
        letters += c;
    }
    return letters;
}

} // namespace

std::vector<QLineF> graphDrawing(const game::GameState& state)
{
    std::vector<QLineF> lines;
    for (int i = 0; i <= 100; i += 20) {
        const int x = kRoundZeroX + kTwipsPerRound * i;
        lines.emplace_back(x, 0, x, kAxisBottom);
    }
    lines.emplace_back(kRightEdge, 0, kRightEdge, kAxisBottom);
    QPointF current(kRoundZeroX, kTwipsPerSecond * state.RoundTimes[0]);
    lines.emplace_back(current, current);
    // RoundTimes keeps entries 0 to 200 only: rounds won beyond 201 have no time to
    // plot, and reading on would leave the array.
    const int rounds = std::clamp(state.Score, 0, game::kRoundTimesKept);
    for (int i = 0; i < rounds; ++i) {
        const QPointF next(kRoundZeroX + kTwipsPerRound * i,
                           kTwipsPerSecond * state.RoundTimes[static_cast<std::size_t>(i)]);
        lines.emplace_back(current, next);
        current = next;
    }
    return lines;
}

struct FrmGraph::Window {
    platform::Form form{platform::Form::Scale::Twip};
    std::vector<std::unique_ptr<platform::Label>> labels;
    std::unique_ptr<platform::Chart> plot;
};

namespace {

QString seconds(float value) { return platform::formatNumber(value, platform::Pattern::UpTo3); }

// What the drawing plots, told to a screen reader: the seconds of the won rounds
// it draws, in order, and the number of rounds, the first, fastest, slowest and
// last seconds in the chart's description.
void describePlot(platform::Chart& plot, const game::GameState& state)
{
    const int rounds = std::clamp(state.Score, 0, game::kRoundTimesKept);
    const auto times = std::span(state.RoundTimes).first(std::size_t(rounds));
    plot.setAccessibleName(GraphTexts::tr("Seconds per won round"));
    QStringList values;
    for (int i = 0; i < rounds; ++i)
        values << GraphTexts::tr("Round %1: %2 s").arg(i + 1).arg(seconds(times[std::size_t(i)]));
    plot.setValues(values);
    if (rounds == 0) {
        plot.setDescription(GraphTexts::tr("No round won yet."));
        return;
    }
    const auto [fastest, slowest] = std::minmax_element(times.begin(), times.end());
    if (rounds == 1) {
        plot.setDescription(GraphTexts::tr("1 round won, in %1 s.").arg(seconds(times[0])));
        return;
    }
    plot.setDescription(
        GraphTexts::tr("%1 rounds won. First %2 s, fastest %3 s, slowest %4 s, last %5 s.", nullptr,
                       rounds)
            .arg(QString::number(rounds), seconds(times.front()), seconds(*fastest),
                 seconds(*slowest), seconds(times.back())));
}

} // namespace

FrmGraph::FrmGraph(const game::GameState& state)
    : m_state(state), m_discarder(std::make_unique<QObject>())
{}

FrmGraph::~FrmGraph() = default;

platform::Form* FrmGraph::form() { return m_window ? &m_window->form : nullptr; }

void FrmGraph::show()
{
    if (m_window)
        m_window->form.show();
    else
        load();
}

void FrmGraph::load()
{
    m_window = std::make_unique<Window>();
    Window& w = *m_window;
    platform::Form& f = w.form;
    f.setClientSize(6690, 2190);
    f.setBorder(platform::Form::Border::FixedSingle, false, false);
    f.setCaption(GraphTexts::tr("Graph"));
    f.setIcon(pictures::icon());
    f.widget()->setObjectName(QStringLiteral("frmGraph"));
    for (const LineRow& row : kLines)
        f.line(QPointF(row.x1, row.y1), QPointF(row.x2, row.y2));
    for (const LabelRow& row : kLabels) {
        // Down the axis, a word that is too long for it gives way to its unit
        // (never to a cut word with its point alone on the last line); a screen
        // reader says the word.
        const QString caption =
            row.wordWrap ? downward(GraphTexts::tr("Seconds", "down the axis, a letter a line: the "
                                                              "whole word, or the unit where the "
                                                              "word takes more than six lines"))
                         : GraphTexts::tr(row.caption);
        auto label = std::make_unique<platform::Label>(f, caption);
        if (row.wordWrap) label->speakAs(GraphTexts::tr(row.caption));
        label->setPlace(row.left, row.top, row.width, row.height);
        label->applyLook(Look{.align = row.align, .wordWrap = row.wordWrap});
        label->widget()->setObjectName(QStringLiteral("Label%1").arg(row.number));
        w.labels.push_back(std::move(label));
    }
    // What the drawing plots, for a screen reader: over the plot, in its axes.
    w.plot = std::make_unique<platform::Chart>(f);
    w.plot->setPlace(kRoundZeroX, 0, kRightEdge - kRoundZeroX, kAxisBottom);
    w.plot->widget()->setObjectName(QStringLiteral("plot"));
    describePlot(*w.plot, m_state);
    const Window* self = &w;
    f.onUnload([this, self] { unload(self); });

    if (m_owner) f.setOwner(*m_owner);
    // The load handler: on screen first, then the drawing, once per load.
    f.centre();
    f.show();
    for (const QLineF& l : graphDrawing(m_state))
        f.line(l.p1(), l.p2());
}

void FrmGraph::unload(const Window* window)
{
    if (m_window.get() != window) return;
    // The window is discarded at once, so a show() from here on loads a new one;
    // its Form is deleted only after the close event that brought us here returns.
    m_closed.push_back(std::move(m_window));
    QMetaObject::invokeMethod(
        m_discarder.get(), [this] { m_closed.clear(); }, Qt::QueuedConnection);
}

} // namespace ui
