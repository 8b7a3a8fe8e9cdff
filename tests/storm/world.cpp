// SPDX-License-Identifier: MIT
#include "world.h"

#include "game/main_game.h"
#include "platform/text.h"
#include "scoring/code_writer.h"
#include "scoring/validation_code.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

namespace storm {

namespace {

// Plays one run of the program under watch and reports each broken rule through the failure
// callback. The constructor fills the bytes behind RoundTimes, attaches its own handlers to the
// controls and only then loads and shows the splash window. The step checks share one pattern:
// copy the state, call the game handler, then compare, giving up if the program ended meanwhile.
// Validation codes are checked from the text box's change signal, and the fence is checked only
// when fenceIntact is called.
constexpr unsigned char kFence = 0xA5;

} // namespace

World::World(Failure fail) : m_fail(std::move(fail))
{
    auto& c = frmMain.controls();
    // The fence only sees a stray write if it stands right behind the last entry.
    const auto [behind, end] = behindRoundTimes();
    // A gap of up to 7 bytes passes as the state's tail padding. With 8 or more, another field
    // could lie in between, and the fill below would overwrite it.
    if (reinterpret_cast<unsigned char*>(fenced.fence.data()) - behind >= 8)
        m_fail("RoundTimes is the last field of GameState, so the fence stands behind it");
    std::fill(behind, end, kFence);

    frmMain.onShowGraph([this] { frmGraph.show(); });
    auto* playAgain = qobject_cast<QPushButton*>(c.cmdPlayAgain.widget());
    QObject::connect(playAgain, &QPushButton::clicked, [this] {
        sinceReset = true;
        lastScore = 0;
        ++m_resets;
    });
    auto* start = qobject_cast<QPushButton*>(c.cmdStart.widget());
    QObject::connect(start, &QPushButton::clicked, [this] {
        // A click alone proves nothing: the flags change only if the round stands at its first
        // step with the timer running.
        if (state.RedStep == 1 && frmMain.controls().timer1.enabled()) {
            started = true;
            sinceReset = false;
        }
    });
    wireChecks();
    frmSplash.load();
    frmSplash.show();
}

std::pair<unsigned char*, unsigned char*> World::behindRoundTimes() const
{
    auto* base = reinterpret_cast<unsigned char*>(const_cast<FencedState*>(&fenced));
    auto* behind = reinterpret_cast<unsigned char*>(const_cast<float*>(state.RoundTimes.data())) +
                   sizeof(state.RoundTimes);
    return {behind, base + sizeof(FencedState)};
}

bool World::fenceIntact() const
{
    const auto [behind, end] = behindRoundTimes();
    return std::all_of(behind, end, [](unsigned char b) { return b == kFence; });
}

void World::wireChecks()
{
    auto& c = frmMain.controls();
    game::MainGame& g = frmMain.game();
    game::GameState& s = state;

    c.cmdSubmit.onClick([this, &g, &s] {
        // Copied before the call because Submit may change them. With Score 5 and Goal 75, a
        // BlueSum of 75 must give 6, and 74 must leave 5.
        const int score = s.Score, blue = s.BlueSum, goal = s.Goal, resets = m_resets;
        game::Submit(g);
        // A reset inside the wait of a lost game's summary starts the count again.
        if (rt.ended() || m_resets != resets || blue <= 0) return;
        if (s.Score != (blue == goal ? score + 1 : score))
            m_fail("a right Submit adds exactly one to Score, a wrong one nothing");
    });

    for (int k = 0; k < 8; ++k) {
        c.cmdBlue[std::size_t(k)]->onClick([this, &g, &s, &c, k] {
            const auto lit = [&c, k] {
                return c.cmdBlue[std::size_t(k)]->picture() == c.imgBlue1.picture();
            };
            const bool wasLit = lit();
            const int score = s.Score;
            // ToggleBit counts the bits from 1, the button array from 0.
            game::ToggleBit(g, k + 1);
            if (rt.ended()) return;
            // Both rules use the Score from before the click: at 79 a lit bit must go dark, at 80
            // it must stay lit.
            if (!wasLit && !lit()) m_fail("a click lights an unlit blue bit at every level");
            if (wasLit && lit() == (score < 80))
                m_fail("a lit blue bit goes dark exactly while Score is below 80");
        });
    }

    c.timer1.onTick([this, &g, &s] {
        // Only the tick that moves RedStep from 8 to 9 is judged, so the step before it has to be
        // kept.
        const int step = s.RedStep;
        game::ComputerTick(g);
        // RedStep read afresh: a Start inside the tick's pump begins a new round.
        if (!rt.ended() && step == 8 && s.RedStep == 9 && s.RedSum != s.Goal)
            m_fail("RedSum equals Goal after the computer's last decision");
    });

    // The code is checked as it is written, against the values it was written from;
    // toggles after the game has ended would change the share.
    QWidget* box = c.txtValidationCode.widget();
    const auto written = [this, &c] { checkCode(c.txtValidationCode.text()); };
    // The two editor classes each declare their own textChanged, so the box's real type decides
    // which signal is connected.
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        QObject::connect(plain, &QPlainTextEdit::textChanged, written);
    else if (auto* line = qobject_cast<QLineEdit*>(box))
        QObject::connect(line, &QLineEdit::textChanged, written);
}

void World::checkCode(const QString& text)
{
    const game::GameState& s = state;
    // Clearing the box also signals a change, and that is no code to check.
    if (text.isEmpty() || s.Score < scoring::kMinScore) return;
    // Counted before the comparison, so a code that fails is included.
    ++codesChecked;
    const scoring::Decoded d = scoring::decode(QStringView(text));
    const scoring::Record& r = d.record;
    if (!d.ok() || r.score != s.Score ||
        r.timeText != platform::formatNumber(s.TotalTime, platform::Pattern::UpTo3) ||
        r.version != s.VersionText ||
        r.keyboardShare != scoring::keyboardShare(s.KeyToggles, s.MouseToggles) ||
        r.played != QDate::fromString(rt.date, QStringLiteral("M/d/yyyy"))) {
        // The callback receives only the fixed rule text, so the code and the decoder's reason are
        // printed first.
        std::fprintf(stderr, "storm: %s (%s)\n", qPrintable(text), qPrintable(d.reason));
        m_fail("every validation code reads back consistent with the game's score, time, "
               "version and share");
    }
}

} // namespace storm
