// SPDX-License-Identifier: MIT
// A seeded storm of player events against the real windows, headless, with
// every invariant of the game checked after every event.
//
// The events: clicks on every control, keys of every kind, minimize and
// restore, the graph window, ticks delivered inside the program's own event
// pumps, clocks that jump, cross midnight and run backwards. Part of the time
// it plays well, so games reach every level and more than 201 won rounds, and
// now and then it fidgets until the mouse count reaches its limit.
//
// The checks are of outcomes, not only of state: the player always has a way
// on (Start, Submit or Play Again); after the computer's last decision RedSum
// equals Goal; a right Submit adds exactly one to the score; a lit bit goes dark
// only below 80; every validation code the game writes reads back, through the
// keeper's own reader, to the game's score, time, version and share; and nothing
// is written behind the last RoundTimes entry (a fence behind the state watches
// for it in any build).
//
//   storm [--seed N] [--events N] [--quiet]
//
// On a failure it prints the seed and the event index; the same seed and count
// replay the same run.
#include "world.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>

namespace {

struct Figures {
    long events = 0;
    long games = 0;
    long worlds = 0;
    int bestScore = 0;
    int codes = 0;
    int levelsSeen = 0; // a bit per level reached
    int mouseLimit = 0; // games whose mouse toggles reached the count's limit
};

using storm::World;

class Storm {
  public:
    Storm(unsigned seed, long events, bool quiet)
        : m_seed(seed), m_limit(events), m_quiet(quiet), m_rng(seed)
    {}

    int run()
    {
        newWorld();
        while (m_figures.events < m_limit) {
            topLevelEvent();
            if (m_failed) return 1;
            if (m_world->rt.ended()) {
                if (m_world->rt.callsAfterEnd != 0) return fail("nothing runs after EndProgram");
                newWorld();
            }
        }
        report();
        return 0;
    }

  private:
    // --- randomness -------------------------------------------------------
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }

    float nextDraw()
    {
        switch (pick(10)) {
        case 0: return 0.0f;
        case 1: return std::nextafter(1.0f, 0.0f);
        default: return std::uniform_real_distribution<float>(0.0f, 1.0f)(m_rng);
        }
    }

    // The clock mostly advances a little; now and then it jumps, nears
    // midnight and wraps, or runs backwards.
    float nextClock()
    {
        if (m_expert) {
            // A careful player's machine: a clock that only moves on.
            m_clock += 0.05f + float(pick(200)) / 100.0f;
            if (m_clock > 86000.0f) m_clock = 1000.0f;
            return m_clock;
        }
        const int r = pick(1000);
        if (r < 2)
            m_clock = 86370.0f + float(pick(30));
        else if (r < 4)
            m_clock = std::max(0.0f, m_clock - float(1 + pick(100)));
        else if (r < 8)
            m_clock += float(pick(5000));
        else
            m_clock += 0.05f + float(pick(300)) / 100.0f;
        if (m_clock >= 86400.0f) m_clock -= 86400.0f;
        return m_clock;
    }

    // How far the next game goes when played well: often past the last level,
    // now and then past the 201 kept round times.
    void newTarget()
    {
        m_target = chance(0.2) ? 195 + pick(30) : pick(130);
        m_expert = chance(0.6);
        m_fidget = chance(0.1);
        m_atMouseLimit = false;
    }

    void newWorld()
    {
        if (m_world) m_figures.codes += m_world->codesChecked;
        m_world.reset();
        QCoreApplication::sendPostedEvents();
        m_world = std::make_unique<World>([this](const char* invariant) { fail(invariant); });
        ++m_figures.worlds;
        ++m_figures.games;
        newTarget();
        auto& rt = m_world->rt;
        rt.clockSource = [this] { return nextClock(); };
        rt.drawSource = [this] { return nextDraw(); };
        rt.pumpSource = [this] { pumpEvents(); };
    }

    // --- events -----------------------------------------------------------
    void topLevelEvent()
    {
        ++m_figures.events;
        if (m_expert)
            chance(0.95) ? playWell() : harmlessEvent();
        else
            randomEvent();
        if (m_figures.events % 512 == 0) QCoreApplication::sendPostedEvents();
        check();
        // Inside a handler's pump the game may stand between two states; once every
        // handler has returned, the player always has a way on.
        const auto& c = m_world->frmMain.controls();
        if (!m_world->rt.ended() && !c.cmdStart.enabled() && !c.cmdSubmit.enabled() &&
            !c.cmdPlayAgain.enabled())
            fail("never a dead end: Start, Submit or Play Again is enabled");
    }

    // Some window systems take the window away, some ignore the request.
    void minimize(platform::Form& form)
    {
        form.minimize();
        if (chance(0.7)) form.windowSystemShows(false);
    }

    // Events that arrive while a handler pumps or waits.
    void pumpEvents()
    {
        if (m_world->rt.ended()) return;
        auto& c = m_world->frmMain.controls();
        if (m_depth >= 3) {
            // Deep enough: only the player's restore, which ends any wait.
            if (c.frmMain.minimized()) c.frmMain.restore();
            return;
        }
        ++m_depth;
        if (c.frmMain.minimized() && chance(0.3)) c.frmMain.restore();
        const int n = pick(3);
        for (int i = 0; i < n && !m_world->rt.ended(); ++i) {
            if (m_expert)
                chance(0.7) ? playWell() : harmlessEvent();
            else
                randomEvent();
            check();
        }
        --m_depth;
    }

    platform::Button* someButton()
    {
        auto& f = m_world->frmMain;
        auto& c = f.controls();
        platform::Button* buttons[] = {
            &c.cmdStart, &c.cmdSubmit,      &c.cmdExit,       &c.cmdPlayAgain,
            &c.cmdBeep,  &f.cmdShowGraph(), &f.cmdMinimize(), &m_world->frmSplash.cmdBegin()};
        const int r = pick(26);
        if (r < 8) return buttons[r];
        if (r < 16) return c.cmdBlue[std::size_t(r - 8)];
        if (r < 24) return c.cmdRed[std::size_t(r - 16)];
        return buttons[pick(8)];
    }

    // A typed character as the keyboard delivers it, control characters and
    // characters beyond one byte included.
    static void typeChar(QWidget* target, char16_t c, bool autoRepeat = false)
    {
        Qt::Key key = Qt::Key_unknown;
        if (c == 13)
            key = Qt::Key_Return;
        else if (c == 27)
            key = Qt::Key_Escape;
        else if (c == 9)
            key = Qt::Key_Tab;
        else if (c >= 0x20 && c < 0x7f)
            key = Qt::Key(QChar(c).toUpper().unicode());
        const QString text(QChar{c});
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text, autoRepeat);
        QApplication::sendEvent(target, &release);
    }

    // A click on any widget of any of the three windows, shown or not, enabled or not.
    void clickAnything()
    {
        auto& w = *m_world;
        QWidget* windows[] = {w.frmMain.form().widget(), w.frmSplash.form().widget(),
                              w.frmGraph.form() ? w.frmGraph.form()->widget() : nullptr};
        QWidget* window = windows[pick(3)];
        if (!window) return;
        const QList<QWidget*> children = window->findChildren<QWidget*>();
        QWidget* target = children.isEmpty() ? window : children[pick(int(children.size()))];
        QTest::mouseClick(target, chance(0.9) ? Qt::LeftButton : Qt::RightButton);
    }

    QWidget* keyTarget()
    {
        QWidget* window = QApplication::activeWindow();
        if (!window || chance(0.1))
            window =
                chance(0.5) ? m_world->frmMain.form().widget() : m_world->frmSplash.form().widget();
        QWidget* focus = window->focusWidget();
        return focus ? focus : window;
    }

    void typeKey()
    {
        QWidget* target = keyTarget();
        const auto& keys = m_world->state.KeyMap;
        switch (pick(12)) {
        case 0: QTest::keyClick(target, Qt::Key_Space); break;
        case 1: QTest::keyClick(target, Qt::Key_Return); break;
        case 2: QTest::keyClick(target, Qt::Key_Escape); break;
        case 3: QTest::keyClick(target, Qt::Key_Tab); break;
        case 4: typeChar(target, chance(0.5) ? u'r' : u'R'); break;
        case 5: typeChar(target, char16_t(1 + pick(31))); break;
        case 6: typeChar(target, char16_t(0x100 + pick(0x2000))); break;
        case 7: typeChar(target, char16_t(keys[std::size_t(1 + pick(8))] | 0), true); break;
        case 8: typeChar(target, char16_t(32 + pick(224))); break;
        default:
            if (keys[1] != 0) typeChar(target, char16_t(keys[std::size_t(1 + pick(8))]));
            break;
        }
    }

    void randomEvent()
    {
        auto& w = *m_world;
        auto& c = w.frmMain.controls();
        const int r = pick(100);
        if (r < 22) {
            QTest::mouseClick(someButton()->widget(), Qt::LeftButton);
        } else if (r < 30) {
            clickAnything();
        } else if (r < 55) {
            typeKey();
        } else if (r < 75) {
            c.timer1.raiseTick();
        } else if (r < 80) {
            if (c.frmMain.minimized())
                c.frmMain.restore();
            else
                minimize(c.frmMain);
        } else if (r < 84) {
            w.frmGraph.show();
        } else if (r < 87) {
            if (platform::Form* g = w.frmGraph.form()) g->widget()->close();
        } else if (r < 88) {
            if (chance(0.02)) (chance(0.5) ? c.frmMain : w.frmSplash.form()).widget()->close();
        } else {
            // Begin pumps events while it shows its loading text; a close in there
            // ends the program, and then nothing may be clicked.
            m_world->frmSplash.cmdBegin().click();
            if (!m_world->rt.ended() && c.cmdStart.enabled()) c.cmdStart.click();
        }
    }

    // What a good player does besides playing: nothing that loses the game.
    void harmlessEvent()
    {
        auto& w = *m_world;
        auto& c = w.frmMain.controls();
        switch (pick(6)) {
        case 0: c.timer1.raiseTick(); break;
        case 1: c.frmMain.minimized() ? c.frmMain.restore() : minimize(c.frmMain); break;
        case 2: w.frmGraph.show(); break;
        case 3:
            if (platform::Form* g = w.frmGraph.form()) g->widget()->close();
            break;
        case 4: QTest::mouseClick(c.cmdRed[std::size_t(pick(8))]->widget(), Qt::LeftButton); break;
        default: QCoreApplication::sendPostedEvents(); break;
        }
    }

    // Reads the goal and builds it, as a good player does.
    void playWell()
    {
        auto& w = *m_world;
        auto& s = w.state;
        auto& c = w.frmMain.controls();
        if (w.frmSplash.form().shown()) {
            w.frmSplash.cmdBegin().click();
            return;
        }
        if (c.frmMain.minimized()) {
            c.frmMain.restore();
            return;
        }
        if (c.cmdSubmit.enabled()) {
            // Every game ends some time: past its target score the player slips.
            if (s.Score >= m_target && s.BlueSum == 0) {
                c.cmdBlue[std::size_t(pick(8))]->click();
                c.cmdSubmit.click();
                return;
            }
            const int lit = litSum(c.cmdBlue, c.imgBlue1.picture());
            if (m_fidget && chance(0.1) && (lit & s.Goal)) {
                fidget(lit & s.Goal);
                return;
            }
            const int need = s.Goal ^ lit;
            for (int k = 0; k < 8; ++k) {
                if (!(need & (128 >> k))) continue;
                if (chance(0.5) && s.KeyMap[1] != 0 && c.cmdSubmit.hasFocus())
                    typeChar(c.cmdSubmit.widget(), char16_t(s.KeyMap[std::size_t(k + 1)]));
                else
                    c.cmdBlue[std::size_t(k)]->click();
                return; // one toggle per event, so ticks and pumps can fall between
            }
            c.cmdSubmit.click();
        } else if (c.cmdStart.enabled()) {
            c.cmdStart.click();
        } else if (c.cmdPlayAgain.enabled()) {
            c.cmdPlayAgain.click();
            ++m_figures.games;
            newTarget();
        } else {
            c.timer1.raiseTick();
        }
    }

    // Clicks a lit bit of the goal an even number of times: below 80 it goes dark and
    // lights again, from 80 on it stays lit. Enough of these take the mouse count to
    // its limit.
    void fidget(int litGoalBits)
    {
        auto& c = m_world->frmMain.controls();
        int k = pick(8);
        while (!(litGoalBits & (128 >> k)))
            k = (k + 1) % 8;
        for (int n = 0; n < 400; ++n)
            c.cmdBlue[std::size_t(k)]->click();
    }

    static int litSum(const std::array<platform::Button*, 8>& row, const platform::Picture& lit)
    {
        int sum = 0;
        for (int k = 0; k < 8; ++k)
            if (row[std::size_t(k)]->picture() == lit) sum += 128 >> k;
        return sum;
    }

    // --- invariants -------------------------------------------------------
    int fail(const char* invariant)
    {
        if (!m_failed)
            std::fprintf(stderr, "storm: seed %u event %ld: invariant broken: %s\n", m_seed,
                         m_figures.events, invariant);
        m_failed = true;
        return 1;
    }

    void check()
    {
        auto& w = *m_world;
        if (w.rt.ended()) return;
        auto& s = w.state;
        auto& c = w.frmMain.controls();
        if (s.BlueSum != litSum(c.cmdBlue, c.imgBlue1.picture()))
            fail("BlueSum equals the lit blue bits");
        if (!w.sinceReset && s.RedSum != litSum(c.cmdRed, c.imgRed1.picture()))
            fail("RedSum equals the lit red bits during a round");
        if (s.RedStep > 9 || (w.started && s.RedStep < 1)) fail("RedStep stays within 1..9");
        if (w.started && s.Goal < 1) fail("Goal lies in 1..255 once a round has started");
        if (!w.sinceReset && s.Score < w.lastScore) fail("Score never decreases within a game");
        w.lastScore = s.Score;
        if (w.frmMain.loaded() && c.frmMain.height() != 3105 && c.frmMain.height() != 6270)
            fail("the main window is collapsed or expanded, nothing else");
        if (c.timer1.enabled() && (s.RedStep < 1 || s.RedStep > 8 || c.cmdPlayAgain.enabled()))
            fail("timer1 runs only while a round runs");
        if (s.MouseToggles < 0) fail("MouseToggles never goes below zero");
        if (s.MouseToggles == std::numeric_limits<std::int16_t>::max() && !m_atMouseLimit) {
            m_atMouseLimit = true;
            ++m_figures.mouseLimit;
        }
        if (!w.fenceIntact()) fail("RoundTimes is never written past entry 200");

        m_figures.bestScore = std::max(m_figures.bestScore, s.Score);
        for (int level = 0; level <= 5; ++level)
            if (s.Score >= level * 20) m_figures.levelsSeen |= 1 << level;
    }

    void report()
    {
        m_figures.codes += m_world->codesChecked;
        m_world->codesChecked = 0;
        if (m_quiet) return;
        int levels = 0;
        for (int b = m_figures.levelsSeen; b; b >>= 1)
            levels += b & 1;
        std::printf(
            "storm: seed %u: %ld events, %ld runs of the program, %ld games, best score %d, "
            "%d of 6 levels, %d validation codes checked, %d games at the mouse count's limit\n",
            m_seed, m_figures.events, m_figures.worlds, m_figures.games, m_figures.bestScore,
            levels, m_figures.codes, m_figures.mouseLimit);
    }

    unsigned m_seed;
    long m_limit;
    bool m_quiet;
    std::mt19937 m_rng;
    std::unique_ptr<World> m_world;
    Figures m_figures;
    float m_clock = 30000.0f;
    int m_depth = 0;
    bool m_expert = false;
    bool m_fidget = false;
    bool m_atMouseLimit = false;
    bool m_failed = false;
    int m_target = 0;
};

} // namespace

// The offscreen platform says so whenever a window asks for what it lacks.
void quietPlatform(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg) std::abort();
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietPlatform);
    QApplication app(argc, argv);
    unsigned seed = 1;
    long events = 20000;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--seed" && i + 1 < argc)
            seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--events" && i + 1 < argc)
            events = std::strtol(argv[++i], nullptr, 10);
        else if (a == "--quiet")
            quiet = true;
        else {
            std::fprintf(stderr, "usage: storm [--seed N] [--events N] [--quiet]\n");
            return 2;
        }
    }
    Storm storm(seed, events, quiet);
    return storm.run();
}
