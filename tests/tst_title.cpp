// SPDX-License-Identifier: MIT
// The title window and key remapping.
#include "fixture_per_test.h"
#include "game/caption.h"
#include "game/game_state.h"
#include "game/history.h"
#include "platform/key_code.h"
#include "scripted_runtime.h"
#include "ui/frm_main.h"
#include "ui/frm_splash.h"
#include "ui/windows.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>
#include <optional>

namespace {

// Plays the title window as a user would, with clicks and key events, and checks captions, which
// window is shown, and the key codes left in entries 1 to 8 of KeyMap. The forms and the game
// state are the real ones, while the scripted runtime counts beeps, pumps and end calls and can
// run an action inside a pump. TitleFixture hands the title window a finished main window;
// UnbuiltFixture hands it a function that builds one on demand. Tests that need a saved history or
// the program's own start-up make their own windows.
struct TitleFixture {
    // The order of these members matters: frmMain is built on state and rt, and frmSplash on all
    // three. Members are destroyed in reverse, so the title window goes before what it refers to.
    testing::ScriptedRuntime rt;
    game::GameState state;
    ui::FrmMain frmMain{state, rt};
    ui::FrmSplash frmSplash{state, rt, frmMain};

    TitleFixture()
    {
        frmSplash.load();
        frmSplash.show();
        QWidget* w = frmSplash.form().widget();
        // A window that does not become active in time gives a warning and the test still runs; a
        // later check such as hasFocus() may then be what fails.
        if (!QTest::qWaitForWindowActive(w)) qWarning("title window not active");
    }

    QWidget* window() { return frmSplash.form().widget(); }
    // A key as the player types it: to the focused control, or to the window.
    void type(char c)
    {
        // The target is looked up anew for each key, because the focus moves: Begin holds it at
        // first, but remapping disables Begin, and with no focused control the key goes to the
        // window itself.
        QWidget* target = window()->focusWidget() ? window()->focusWidget() : window();
        QTest::keyClick(target, c);
    }
    // A key of a Russian layout, named by its physical key as X11 numbers them.
    void typeRussian(const QString& text, quint32 xKeycode)
    {
        QWidget* target = window()->focusWidget() ? window()->focusWidget() : window();
        // The key code is the upper-case Cyrillic letter, so nothing in it names a Latin key. The
        // physical key travels in the native scan code, and the native virtual key and modifiers
        // stay 0.
        QKeyEvent press(QEvent::KeyPress, text.at(0).toUpper().unicode(), Qt::NoModifier, xKeycode,
                        0, 0, text);
        QApplication::sendEvent(target, &press);
    }
    std::array<std::uint8_t, 8> keys() const
    {
        std::array<std::uint8_t, 8> k{};
        // Entry 0 of KeyMap is skipped, so entry 1 lands in k[0] and entry 8 in k[7]. A KeyMap of
        // more than nine entries would make this copy run past the end of k.
        std::copy(state.KeyMap.begin() + 1, state.KeyMap.end(), k.begin());
        return k;
    }
};

using Keys = std::array<std::uint8_t, 8>;
// The character codes of asdfjkl; in entry order, from 97 for 'a' to 59 for the semicolon.
const Keys kDefaults = {97, 115, 100, 102, 106, 107, 108, 59};

// Runs an action at each paint of a widget.
class PaintSpy final : public QObject {
  public:
    PaintSpy(QWidget* widget, std::function<void()> action) : m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // An event filter runs before the widget handles the event, so the action sees the state
        // as it is just before the painting. Returning false afterwards lets the paint go through;
        // true would swallow it.
        if (event->type() == QEvent::Paint) m_action();
        return false;
    }

  private:
    std::function<void()> m_action;
};

// A title window whose main window is built on its first touch, as in the
// program, noting what the player's input had done by then.
struct UnbuiltFixture {
    testing::ScriptedRuntime rt;
    game::GameState state;
    std::optional<ui::FrmMain> frmMain;
    QString promptAtBuild;
    // -1 means the main window was never built, so a test that expects 0 here proves both that it
    // was built and that no beep came before.
    int beepsAtBuild = -1;
    // The function reads frmSplash's own prompt, so it may be called only once frmSplash is
    // constructed. It notes prompt and beeps before emplace, and later calls return the same
    // window without touching the notes. It captures this, so the fixture must stay where it was
    // built.
    ui::FrmSplash frmSplash{state, rt, [this]() -> ui::FrmMain& {
                                if (!frmMain) {
                                    promptAtBuild = frmSplash.lblPressR().caption();
                                    beepsAtBuild = rt.beeps;
                                    frmMain.emplace(state, rt);
                                }
                                return *frmMain;
                            }};
};

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once per row.
// The tests compare keys() with zeros and beeps, pumps and end calls with exact counts, so they
// rely on the fixture behind f starting out new.
class TstTitle : public testing::FixturePerTest<TitleFixture> {
    Q_OBJECT

  private Q_SLOTS:
    void loadingPreparesTheMainWindowHidden()
    {
        // Polled, because the main window may be loaded only when the event loop turns.
        QTRY_VERIFY(f->frmMain.loaded());
        QVERIFY(!f->frmMain.form().shown());
        QCOMPARE(f->frmMain.form().caption(), QStringLiteral(QUILLORN_CAPTION));
        QCOMPARE(f->frmMain.form().height(), 3105);
        for (int i = 0; i < 6; ++i)
            QVERIFY(!f->frmMain.imgBack(i).picture().isNull());
        QCOMPARE(f->frmSplash.form().caption(), QStringLiteral("Quillorn"));
        QCOMPARE(f->frmSplash.lblDefault().caption(), QStringLiteral("Default keys are asdfjkl;"));
        QCOMPARE(f->frmSplash.lblPressR().caption(),
                 QStringLiteral("Press R to remap keys or click Begin to start the game."));
        QVERIFY(f->frmSplash.cmdBegin().hasFocus());
        // Loading stores no keys: the defaults named in the label reach KeyMap only when Begin is
        // used.
        QCOMPARE(f->keys(), Keys{});
    }

    // Laid out for one size: a window manager that offers to maximize it
    // anyway finds its least and largest sizes the same.
    void theTitleWindowHasOneSize()
    {
        QWidget* w = f->window();
        // At 15 twips to a pixel, 6105 / 15 = 407 and 3375 / 15 = 225.
        QCOMPARE(w->size(), QSize(407, 225)); // 6105 x 3375 twips
        QCOMPARE(w->minimumSize(), w->size());
        QCOMPARE(w->maximumSize(), w->size());
        QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    // The title is up as fast as a bare window; the main window is built, loaded
    // and kept hidden right after its first paint, without any input.
    void theMainWindowIsBuiltOnceTheTitleHasBeenPainted()
    {
        testing::ScriptedRuntime rt;
        game::GameState state;
        ui::Windows windows(state, rt);
        int paints = 0;
        bool builtAtFirstPaint = false;
        // Only the first paint is judged, and the spy runs ahead of it, so a true value would mean
        // that the main window had delayed the title's appearance.
        PaintSpy spy(windows.frmSplash().form().client(), [&] {
            if (paints++ == 0) builtAtFirstPaint = windows.frmMainBuilt();
        });
        windows.start();
        // No event has been processed since start() returned, so the build must still be pending
        // here. The polling check that follows turns the event loop, which lets the paint and then
        // the build happen.
        QVERIFY(!windows.frmMainBuilt());
        QTRY_VERIFY(windows.frmMainBuilt());
        // Without a paint, builtAtFirstPaint would keep its initial false and the next check would
        // prove nothing.
        QVERIFY(paints > 0);
        QVERIFY(!builtAtFirstPaint);
        ui::FrmMain& frmMain = windows.frmMain();
        QVERIFY(frmMain.loaded());
        QVERIFY(!frmMain.form().shown());
        QCOMPARE(frmMain.form().caption(), QStringLiteral(QUILLORN_CAPTION));
        QCOMPARE(frmMain.form().height(), 3105);
        for (int i = 0; i < 6; ++i)
            QVERIFY(!frmMain.imgBack(i).picture().isNull());
        QCOMPARE(rt.pumps, 0);
    }

    // Input that comes before the main window has been built waits for it: the
    // window is built, and its load handler run, before the input is handled.
    void inputBeforeTheMainWindowIsBuiltWaitsForIt_data()
    {
        // how is 0 for a mouse click and otherwise the Qt key to press on Begin. prompt and shown
        // are the title's caption and the main window's visibility once the input has been
        // handled.
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("shown");
        const QString loading = QStringLiteral("Loading Quillorn...");
        QTest::newRow("click on Begin") << 0 << loading << true;
        QTest::newRow("Enter on Begin") << int(Qt::Key_Return) << loading << true;
        QTest::newRow("R starts remapping")
            << int(Qt::Key_R) << QStringLiteral("Enter desired key for: 128") << false;
        QTest::newRow("a key that does nothing")
            << int(Qt::Key_Q)
            << QStringLiteral("Press R to remap keys or click Begin to start the game.") << false;
    }
    void inputBeforeTheMainWindowIsBuiltWaitsForIt()
    {
        QFETCH(int, how);
        QFETCH(QString, prompt);
        QFETCH(bool, shown);
        UnbuiltFixture u;
        // Unlike TitleFixture, this does not wait for the window to become active: turning the
        // event loop could let the main window be built before the input arrives.
        u.frmSplash.load();
        u.frmSplash.show();
        QVERIFY(!u.frmMain);
        QWidget* begin = u.frmSplash.cmdBegin().widget();
        if (how == 0)
            QTest::mouseClick(begin, Qt::LeftButton);
        else
            QTest::keyClick(begin, Qt::Key(how));
        QVERIFY(u.frmMain);
        QVERIFY(u.frmMain->loaded());
        // The prompt noted during the build is still the opening one, even in the rows where the
        // input goes on to change it. That shows the build came before the input took effect.
        QCOMPARE(u.promptAtBuild,
                 QStringLiteral("Press R to remap keys or click Begin to start the game."));
        QCOMPARE(u.frmSplash.lblPressR().caption(), prompt);
        QCOMPARE(u.frmMain->form().shown(), shown);
    }

    // Remapping keys typed before the main window exists are handled after its
    // load, in the order they came.
    void remappingBeforeTheMainWindowIsBuiltLosesNoKey()
    {
        UnbuiltFixture u;
        u.frmSplash.load();
        u.frmSplash.show();
        u.frmSplash.cmdBegin().widget()->setFocus();
        // This R sets off the build. The eight keys after it go to the window, since Begin is
        // disabled while keys are being remapped.
        QTest::keyClick(u.frmSplash.cmdBegin().widget(), 'r');
        for (char c : QByteArray("qwertyui"))
            QTest::keyClick(u.frmSplash.form().widget(), c);
        QCOMPARE(u.beepsAtBuild, 0);
        QCOMPARE(u.rt.beeps, 8);
        QCOMPARE(std::string(reinterpret_cast<const char*>(u.state.KeyMap.data() + 1), 8),
                 std::string("qwertyui"));
        QVERIFY(u.frmMain->form().shown());
        QVERIFY(!u.frmSplash.form().shown());
    }

    void beginStoresTheDefaultKeys_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("mouse") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void beginStoresTheDefaultKeys()
    {
        QFETCH(int, how);
        auto& begin = f->frmSplash.cmdBegin();
        if (how == 0)
            QTest::mouseClick(begin.widget(), Qt::LeftButton);
        else
            QTest::keyClick(begin.widget(), Qt::Key(how));
        QCOMPARE(f->keys(), kDefaults);
        QVERIFY(f->frmMain.form().shown());
        QVERIFY(!f->frmSplash.form().shown());
        // The key that began the game does not also start its first round.
        QCOMPARE(f->frmMain.form().caption(), QStringLiteral(QUILLORN_CAPTION));
        // Start enabled and the timer off mean that no round is running.
        QVERIFY(f->frmMain.controls().cmdStart.enabled());
        QVERIFY(!f->frmMain.controls().timer1.enabled());
        QCOMPARE(f->frmSplash.lblPressR().caption(), QStringLiteral("Loading Quillorn..."));
        QCOMPARE(f->rt.pumps, 1);
        QCOMPARE(f->rt.beeps, 0);
    }

    void remappingTakesEightKeys_data()
    {
        // typed holds nine characters: the first starts the remapping and the other eight are the
        // new keys, which stored lists as they must end up in KeyMap, case included.
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("qwerupio") << QByteArray("rqweruiop") << QByteArray("qweruiop");
        QTest::newRow("capital R starts it too")
            << QByteArray("RQWERUIOP") << QByteArray("QWERUIOP");
        QTest::newRow("the same key eight times")
            << QByteArray("rzzzzzzzz") << QByteArray("zzzzzzzz");
        // The first r starts the remapping; the remaining four blanks and four r's are stored as
        // keys, so r has no special meaning once remapping is under way.
        QTest::newRow("space and r are keys like any")
            << QByteArray("r r r r r") << QByteArray(" r r r r");
    }
    void remappingTakesEightKeys()
    {
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, stored);
        auto& prompt = f->frmSplash.lblPressR();
        f->type(typed[0]);
        QCOMPARE(prompt.caption(), QStringLiteral("Enter desired key for: 128"));
        QVERIFY(!f->frmSplash.cmdBegin().enabled());
        // 3760 lies below the window's height of 3375, so Begin is moved out of sight as well as
        // disabled.
        QCOMPARE(f->frmSplash.cmdBegin().top(), 3760);
        QCOMPARE(prompt.top(), 2500);
        QVERIFY(!f->frmSplash.lblDefault().visible());
        for (int i = 1; i <= 7; ++i) {
            f->type(typed[i]);
            // The prompt names the bit the next key will stand for, halving each time: after the
            // first key 128 >> 1 = 64, after the seventh 128 >> 7 = 1. Each key taken gives one
            // beep.
            QCOMPARE(prompt.caption(), QStringLiteral("Enter desired key for: %1").arg(128 >> i));
            QCOMPARE(f->rt.beeps, i);
        }
        QVERIFY(!f->frmMain.form().shown());
        f->type(typed[8]);
        QCOMPARE(f->rt.beeps, 8);
        Keys expected{};
        for (int i = 0; i < 8; ++i)
            expected[i] = std::uint8_t(stored[i]);
        QCOMPARE(f->keys(), expected);
        QVERIFY(f->frmMain.form().shown());
        QVERIFY(!f->frmSplash.form().shown());
    }

    void beforeRemappingOtherKeysDoNothing()
    {
        // Two of these, a and the semicolon, are default keys; even they are neither stored nor
        // beeped at before R. The last one is Escape.
        for (char c : QByteArray("aq;1\x1b"))
            f->type(c);
        QCOMPARE(f->rt.beeps, 0);
        QCOMPARE(f->keys(), Keys{});
        QVERIFY(f->frmSplash.cmdBegin().enabled());
        QVERIFY(!f->frmMain.form().shown());
    }

    // On a layout without Latin letters the keys are stored as the US keys in
    // the same places, from the R that starts the remapping on.
    void remappingOnARussianLayoutStoresTheUsKeys()
    {
        if (platform::nativeKeys() != platform::NativeKeys::XKeycode)
            QSKIP("the physical keys here are X keycodes");
        f->typeRussian(QStringLiteral("к"), 27);
        QCOMPARE(f->frmSplash.lblPressR().caption(), QStringLiteral("Enter desired key for: 128"));
        const QString typed = QStringLiteral("йцукгшщз");
        // Keycode 27 is the place of R, used above to start the remapping and here for the fourth
        // key. 28 and 29 are left out, just as the typed letters skip two keys of that row.
        const quint32 places[] = {24, 25, 26, 27, 30, 31, 32, 33};
        for (int i = 0; i < 8; ++i)
            f->typeRussian(typed.mid(i, 1), places[i]);
        QCOMPARE(f->keys(), (Keys{'q', 'w', 'e', 'r', 'u', 'i', 'o', 'p'}));
        QVERIFY(f->frmMain.form().shown());
    }

    void aWideCharacterFromNoKnownKeyIsIgnoredWithoutABeep()
    {
        f->type('r');
        // The euro sign, U+20AC, does not fit in one byte, and this constructor leaves the native
        // scan code at 0, so there is no physical key to fall back on. The prompt must go on
        // asking for 128.
        QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20ac)));
        QApplication::sendEvent(f->window(), &euro);
        QCOMPARE(f->rt.beeps, 0);
        QCOMPARE(f->keys(), Keys{});
        QCOMPARE(f->frmSplash.lblPressR().caption(), QStringLiteral("Enter desired key for: 128"));
    }

    void aKeyDuringTheEighthKeysPumpTakesThatPathItself()
    {
        for (char c : QByteArray("rabcdefg"))
            f->type(c);
        // The ninth key arrives while the eighth waits in its pump.
        f->rt.pumpActions.push_back([&] { f->type('x'); });
        // h beeps and waits in its pump, where x runs through the same ending. Control then
        // returns to h, which writes its code over entry 8. Beeps: seven for a to g, one for h,
        // one for x.
        f->type('h');
        Keys expected = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
        QCOMPARE(f->keys(), expected); // the eighth key's code written last
        QCOMPARE(f->rt.beeps, 9);
        QVERIFY(f->frmMain.form().shown());
        QVERIFY(!f->frmSplash.form().shown());
    }

    void aKeyDuringBeginsPumpFillsTheFirstEntry()
    {
        f->rt.pumpActions.push_back([&] { f->type('q'); });
        f->frmSplash.cmdBegin().click();
        QCOMPARE(int(f->state.KeyMap[1]), int('q'));
        // With the default keys in place entry 2 would hold 115, so a 0 shows that they are not in
        // the map after a key came in during Begin's pump.
        QCOMPARE(int(f->state.KeyMap[2]), 0);
        QCOMPARE(f->rt.beeps, 1);
        QVERIFY(f->frmMain.form().shown());
    }

    void closingTheTitleWindowEndsTheProgram()
    {
        f->type('r');
        f->window()->close();
        QCOMPARE(f->rt.endCalls, 1);
        QVERIFY(!f->frmMain.form().shown());
    }

    void closingInsideTheEighthKeysPumpEndsEverything()
    {
        for (char c : QByteArray("rabcdefg"))
            f->type(c);
        f->rt.pumpActions.push_back([&] { f->window()->close(); });
        f->type('h');
        QCOMPARE(f->rt.endCalls, 1);
        // The eighth key's handler resumes after its pump and has to notice that the program has
        // ended: it makes no further runtime call, does not write entry 8 and does not show the
        // main window.
        QCOMPARE(f->rt.callsAfterEnd, 0);
        QCOMPARE(int(f->state.KeyMap[8]), 0);
        QVERIFY(!f->frmMain.form().shown());
    }

    void theTitleShowsThePersonalBest_data()
    {
        QTest::addColumn<QList<game::PlayedGame>>("games");
        QTest::addColumn<QString>("text");
        // The seconds per round are 0 for a game without a won round, which avoids a division by
        // zero. The rows expect such a game not to count as the fastest.
        auto played = [](int won, double total) {
            return game::PlayedGame{.date = QDate(2027, 1, 2),
                                    .wonRounds = won,
                                    .totalTime = total,
                                    .secondsPerRound = won > 0 ? total / won : 0.0,
                                    .keyboardShare = 100,
                                    .level = game::levelReached(won)};
        };
        QTest::newRow("no game yet") << QList<game::PlayedGame>{} << QString();
        // 30.25 / 12 = 2.5208..., shown as 2.521. Among the many games below this one is the
        // fastest, as 300.5 / 95 is about 3.163 and 200 / 40 is 5.
        QTest::newRow("one game") << QList{played(12, 30.25)}
                                  << "Your best: 12 rounds won, 2.521 s per round";
        QTest::newRow("one game, one round")
            << QList{played(1, 2.5)} << "Your best: 1 round won, 2.5 s per round";
        QTest::newRow("one game lost at once") << QList{played(0, 0)} << "Your best: 0 rounds won";
        // The most rounds and the fastest rounds come from different games.
        QTest::newRow("many games")
            << QList{played(95, 300.5), played(0, 0), played(12, 30.25), played(40, 200)}
            << "Your best: 95 rounds won, 2.521 s per round";
    }
    void theTitleShowsThePersonalBest()
    {
        QFETCH(QList<game::PlayedGame>, games);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("history.json"));
        // The row without games writes nothing, so History starts from a file that does not exist.
        // Otherwise the file must be written before History is made on it; an empty result from
        // write counts as success.
        if (!games.isEmpty())
            QVERIFY(platform::StateFile(path).write(game::historyJson(games)).isEmpty());
        game::History history{platform::StateFile(path)};
        testing::ScriptedRuntime rt;
        game::GameState state;
        ui::FrmMain frmMain(state, rt, &history);
        ui::FrmSplash frmSplash(state, rt, frmMain, &history);
        frmSplash.load();
        frmSplash.show();
        QCOMPARE(frmSplash.lblBest().caption(), text);
        // The caption the form keeps and the text the label really draws are compared separately.
        // The cast relies on the control's widget being a QLabel.
        QCOMPARE(static_cast<QLabel*>(frmSplash.lblBest().widget())->text(), text);
        QCOMPARE(frmSplash.lblBest().widget()->isVisible(), !text.isEmpty());
        // Below Begin, inside the window.
        QRect place = frmSplash.lblBest().widget()->geometry();
        QVERIFY(place.top() >= frmSplash.cmdBegin().widget()->geometry().bottom());
        QVERIFY(frmSplash.form().client()->rect().contains(place));
    }
};

QTEST_MAIN(TstTitle)
#include "tst_title.moc"
