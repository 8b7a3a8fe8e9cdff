// SPDX-License-Identifier: MIT
// The toolkit layer as the rules rely on it: key routing, picture identity,
// timers, and the frame arithmetic of window sizes.
#include "platform/button.h"
#include "platform/form.h"
#include "platform/key_code.h"
#include "platform/label.h"
#include "platform/timer.h"
#include "focus_mark.h"
#include "scripted_runtime.h"

#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <memory>

using platform::Button;
using platform::Form;
using testing::showsFocusMark;

// Drives toolkit windows, buttons, labels and timers with synthetic Qt events and direct calls,
// then compares what they raised, how they measure and what they paint. The key and focus tests
// share KeyFixture, whose handlers append to one event log, so a comparison checks both which
// handlers ran and in what order. The tables of physical keys go past the widgets and hand a built
// event straight to platform::keyCode. The declaration here lets NativeKeys travel through a QTest
// data column.
Q_DECLARE_METATYPE(platform::NativeKeys)

namespace {

// A window with two buttons and a cancel button, recording what each raises.
struct KeyFixture {
    // The form is declared first because the buttons are constructed on it; members are destroyed
    // in reverse order, so it also outlives them.
    Form form{Form::Scale::Pixel};
    Button first{form, QStringLiteral("First")};
    Button second{form, QStringLiteral("Second")};
    Button cancel{form, QStringLiteral("Cancel")};
    // Holds codes from the first button only, while events mixes key presses and clicks of the
    // whole window in the order they happened.
    QList<int> keyPresses;
    QStringList events;

    KeyFixture()
    {
        // Places and sizes here are in twips even on a Pixel form, 15 to the pixel: the client
        // area is 200 by 100 pixels and each button 60 by 25.
        form.setClientSize(3000, 1500);
        first.setPlace(0, 0, 900, 375);
        second.setPlace(1000, 0, 900, 375);
        cancel.setPlace(2000, 0, 900, 375);
        // Out of the Tab order, so Escape reaches it through its role as cancel button and not by
        // focus.
        cancel.setTabStop(false);
        form.setCancelButton(&cancel);
        // The key handler logs before the click handler can, so "key 13" ahead of "first" in the
        // log proves the order of the two.
        first.onKeyPress([this](int code) {
            keyPresses << code;
            events << QStringLiteral("key %1").arg(code);
        });
        first.onClick([this] { events << QStringLiteral("first"); });
        second.onClick([this] { events << QStringLiteral("second"); });
        cancel.onClick([this] { events << QStringLiteral("cancel"); });
        form.onKeyPress([this](int code) { events << QStringLiteral("form %1").arg(code); });
        form.show();
        // Focus counts only in an active window, so the wait has to come before setFocus. A
        // timeout merely warns, and the test goes on to its own checks.
        if (!QTest::qWaitForWindowActive(form.widget())) qWarning("window not active");
        first.setFocus();
    }
};

// Sends a key press whose key is unknown and whose native codes are left at zero, so the text
// alone can decide the character code. sendEvent delivers at once, which is why the event may live
// on the stack and the log can be read straight after the call.
void sendText(QWidget* w, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// Physical keys as X11 numbers them (evdev code + 8) and as Windows does.
constexpr quint32 kXKeyQ = 24, kXKeyR = 27, kXKeyA = 38, kXKeySemicolon = 47, kXKey3 = 12;
// Windows numbers its letter keys by the capital's ASCII code, so 'A' (65) serves as the key code
// whatever the case typed.
constexpr quint32 kVkA = 'A', kVkOem1 = 0xBA;

} // namespace

// Each test builds its own windows, so no focus, handler or log carries over. QTest calls a slot
// ending in _data first and then runs its namesake once per row.
class TstControls : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void enterClicksTheFocusedButtonAfterItsKeyPress()
    {
        KeyFixture f;
        QTest::keyClick(f.first.widget(), Qt::Key_Return);
        QCOMPARE(f.events, (QStringList{"key 13", "first"}));
    }

    // keyClick sends a press and a release, so a button that clicked on both would leave "first"
    // in the log twice.
    void spaceClicksOnceOnThePress()
    {
        KeyFixture f;
        QTest::keyClick(f.first.widget(), Qt::Key_Space);
        QCOMPARE(f.events, (QStringList{"key 32", "first"}));
    }

    void spaceDoesNotClickAButtonItsKeyPressDisabled()
    {
        KeyFixture f;
        // This handler takes the place of the fixture's; if both ran, "key 32" would be logged
        // twice. It disables the button between the key press and the click that would follow it.
        f.first.onKeyPress([&](int code) {
            f.events << QStringLiteral("key %1").arg(code);
            f.first.setEnabled(false);
        });
        QTest::keyClick(f.first.widget(), Qt::Key_Space);
        // Neither the press nor the release clicks it, nor the button the focus moved to.
        QCOMPARE(f.events, (QStringList{"key 32"}));
    }

    // Not on to the next live button, which a key typed meanwhile would click.
    void disablingTheFocusedButtonLeavesTheFocusWithTheWindow_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void disablingTheFocusedButtonLeavesTheFocusWithTheWindow()
    {
        QFETCH(int, key);
        KeyFixture f;
        f.first.setEnabled(false);
        QVERIFY(!f.second.hasFocus());
        // With no focus widget at all, the next keys have to be sent to the window itself, and its
        // own handler is the one to log them.
        QCOMPARE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(f.form.widget(), Qt::Key(key));
        QCOMPARE(f.events,
                 (QStringList{QStringLiteral("form %1").arg(key == Qt::Key_Space ? 32 : 13)}));
        // The cancel button answers Escape even when no control has the focus. Only the last entry
        // is compared, which leaves open whether the window logs the key first.
        QTest::keyClick(f.form.widget(), Qt::Key_Escape);
        QCOMPARE(f.events.last(), QStringLiteral("cancel"));
    }

    // Whatever put the focus on a button, the player can see it there.
    void theFocusedButtonShowsAMark_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Tab") << "tab";
        QTest::newRow("the program") << "program";
        QTest::newRow("a click") << "click";
    }
    void theFocusedButtonShowsAMark()
    {
        QFETCH(QString, how);
        KeyFixture f;
        // The mark must be absent beforehand, or the check after the focus change would prove
        // nothing.
        QVERIFY(!showsFocusMark(f.second.widget()));
        if (how == QLatin1String("tab"))
            QTest::keyClick(f.first.widget(), Qt::Key_Tab);
        else if (how == QLatin1String("program"))
            f.second.setFocus();
        else
            QTest::mouseClick(f.second.widget(), Qt::LeftButton);
        QVERIFY(f.second.hasFocus());
        QVERIFY(showsFocusMark(f.second.widget()));
        // The mark has to move, not multiply: the button that lost the focus must drop it.
        QVERIFY(!showsFocusMark(f.first.widget()));
    }

    void escapeClicksTheCancelButton()
    {
        KeyFixture f;
        QTest::keyClick(f.first.widget(), Qt::Key_Escape);
        // The focused button hears the key (27) before the cancel button is clicked.
        QCOMPARE(f.events, (QStringList{"key 27", "cancel"}));
        QTest::keyClick(f.second.widget(), Qt::Key_Escape);
        QCOMPARE(f.events.last(), QStringLiteral("cancel"));
    }

    // A code of 0 in this table means that no key press is expected. The limit is one byte: 0xe9
    // (233) fits and is raised as it is, while 0x20ac does not fit and has no physical key to fall
    // back on.
    void characterCodesAreCompared_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("small a") << "a" << 97;
        QTest::newRow("capital A") << "A" << 65;
        QTest::newRow("semicolon") << ";" << 59;
        QTest::newRow("control character") << "\x01" << 1;
        QTest::newRow("latin-1 letter") << QString(QChar(0xe9)) << 0xe9;
        QTest::newRow("wider than a byte, no physical key, raises nothing")
            << QString(QChar(0x20ac)) << 0;
        QTest::newRow("no text raises nothing") << "" << 0;
    }
    void characterCodesAreCompared()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        KeyFixture f;
        sendText(f.first.widget(), text);
        // Turns the table's 0 into an empty list, so a handler called with code 0 would fail the
        // row too.
        QCOMPARE(f.keyPresses, code ? QList<int>{code} : QList<int>{});
        // A key the button took never reaches the window as well.
        for (const QString& e : f.events)
            QVERIFY(!e.startsWith(QStringLiteral("form")));
    }

    // A key that types no one-byte character counts as what its physical key
    // types on a US layout; one that does keeps its own character.
    void keysCountAsTheirUsKeyWhenWiderThanAByte_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<platform::NativeKeys>("native");
        QTest::addColumn<quint32>("physical");
        QTest::addColumn<int>("code");
        const auto x = platform::NativeKeys::XKeycode;
        const auto win = platform::NativeKeys::WindowsKey;
        // Plain ints, to match the int column that the test converts back to
        // Qt::KeyboardModifiers.
        const int none = Qt::NoModifier, shift = Qt::ShiftModifier;
        // The return type must be a reference: the values streamed after the call have to land in
        // the row that QTest keeps.
        auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        // The case of a letter follows the typed text and not the Shift flag. In the Caps Lock
        // rows a capital without Shift gives 'A' and a small letter with Shift gives 'a'.
        row("Russian ef on A") << 0x0424 << "ф" << none << x << kXKeyA << int('a');
        row("Russian ef with Shift") << 0x0424 << "Ф" << shift << x << kXKeyA << int('A');
        row("Russian ef with Caps Lock") << 0x0424 << "Ф" << none << x << kXKeyA << int('A');
        row("Russian ef with Shift and Caps Lock")
            << 0x0424 << "ф" << shift << x << kXKeyA << int('a');
        row("Russian zhe on semicolon") << 0x0416 << "ж" << none << x << kXKeySemicolon << int(';');
        row("Russian ka on R, remapping") << 0x041a << "к" << none << x << kXKeyR << int('r');
        // A key that is no letter takes Shift into account instead: the physical 3 with Shift
        // counts as '#', not as '3'.
        row("Russian numero sign on Shift+3")
            << int(Qt::Key_NumberSign) << "№" << shift << x << kXKey3 << int('#');
        row("Greek alpha on A") << 0x0391 << "α" << none << x << kXKeyA << int('a');
        row("Hebrew shin on A, Shift") << 0x05e9 << "ש" << shift << x << kXKeyA << int('A');
        // A dead key carries no text at all, yet its physical key still supplies the code, here
        // ';'.
        row("Greek dead accent on semicolon")
            << int(Qt::Key_Dead_Acute) << "" << none << x << kXKeySemicolon << int(';');
        row("Windows: Russian ef on VK_A") << 0x0424 << "ф" << none << win << kVkA << int('a');
        row("Windows: Russian zhe on VK_OEM_1")
            << 0x0416 << "Ж" << shift << win << kVkOem1 << int(':');
        // From here on the text fits in one byte and wins over the physical key: 'a' typed on the
        // Q key stays 'a', and 0xf6 (246) stays as it is.
        row("French a on the Q key stays a")
            << int(Qt::Key_A) << "a" << none << x << kXKeyQ << int('a');
        row("French q on the A key stays q")
            << int(Qt::Key_Q) << "q" << none << x << kXKeyA << int('q');
        row("German o umlaut on semicolon stays")
            << int(Qt::Key_Odiaeresis) << "ö" << none << x << kXKeySemicolon << 0xf6;
        row("Greek semicolon on Q stays")
            << int(Qt::Key_Semicolon) << ";" << none << x << kXKeyQ << int(';');
        // The fallback can fail as well: a keycode with no US character, or none at all, gives 0.
        row("unknown physical key") << 0x0424 << "ф" << none << x << quint32(200) << 0;
        row("no physical key") << 0x0424 << "ф" << none << x << quint32(0) << 0;
        // Empty text alone does not call for the fallback; unlike the dead accent above, a
        // modifier key must give 0.
        row("modifier alone") << int(Qt::Key_Shift) << "" << shift << x << quint32(50) << 0;
    }
    void keysCountAsTheirUsKeyWhenWiderThanAByte()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(platform::NativeKeys, native);
        QFETCH(quint32, physical);
        QFETCH(int, code);
        // X11 puts its keycode in the event's scan code and Windows its key code in the virtual
        // key. Only the matching slot is filled, and because the kind is passed to keyCode
        // explicitly, both sets of rows run on either platform.
        const bool x = native == platform::NativeKeys::XKeycode;
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers),
                              x ? physical : 0, x ? 0 : physical, 0, text);
        QCOMPARE(platform::keyCode(event, native), code);
    }

    // In a browser the physical key comes by its code name, noted before Qt
    // delivers the key.
    void webKeysCountAsTheirUsKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QByteArray>("physical");
        QTest::addColumn<int>("code");
        const int none = Qt::NoModifier, shift = Qt::ShiftModifier;
        auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        row("Russian ef on KeyA") << 0x0424 << "ф" << none << QByteArray("KeyA") << int('a');
        row("Russian ef with Shift") << 0x0424 << "Ф" << shift << QByteArray("KeyA") << int('A');
        row("Russian zhe on Semicolon")
            << 0x0416 << "ж" << none << QByteArray("Semicolon") << int(';');
        row("Greek dead accent on Semicolon")
            << int(Qt::Key_Dead_Acute) << "" << none << QByteArray("Semicolon") << int(';');
        row("French a on KeyQ stays a")
            << int(Qt::Key_A) << "a" << none << QByteArray("KeyQ") << int('a');
        // A code name with no counterpart on the US layout gives 0, like an unknown keycode in the
        // native table.
        row("a key off the US layout") << 0x0424 << "ф" << none << QByteArray("IntlBackslash") << 0;
        row("no code") << 0x0424 << "ф" << none << QByteArray("") << 0;
    }
    void webKeysCountAsTheirUsKey()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QByteArray, physical);
        QFETCH(int, code);
        // The name must be noted before keyCode is called: the event's native fields are all zero,
        // so nothing in the event itself could lead from "ф" to 'a'.
        platform::noteWebKey(physical.constData());
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), 0, 0, 0,
                              text);
        QCOMPARE(platform::keyCode(event, platform::NativeKeys::WebCode), code);
    }

    // The same keys reach a button's key-press and, with nothing to focus, the window's.
    void buttonsAndWindowsHearTheUsKey()
    {
        KeyFixture f;
        // Builds the press with the native code of the platform the test runs on, in the slot that
        // platform uses, because the widgets choose the kind of code themselves.
        const auto ef = [](QWidget* w) {
            QKeyEvent press(QEvent::KeyPress, 0x0424, Qt::NoModifier,
                            platform::nativeKeys() == platform::NativeKeys::XKeycode ? kXKeyA : 0,
                            platform::nativeKeys() == platform::NativeKeys::XKeycode ? 0 : kVkA, 0,
                            QStringLiteral("ф"));
            QApplication::sendEvent(w, &press);
        };
        ef(f.first.widget());
        // All three buttons are disabled so that none can hold the focus and the second press
        // belongs to the window.
        f.first.setEnabled(false);
        f.second.setEnabled(false);
        f.cancel.setEnabled(false);
        ef(f.form.widget());
        // 97 is 'a': the small "ф" on the A key counts as a small letter for both listeners.
        QCOMPARE(f.events, (QStringList{"key 97", "form 97"}));
    }

    void modifierKeysRaiseNoKeyPress()
    {
        KeyFixture f;
        QTest::keyPress(f.first.widget(), Qt::Key_Shift);
        QTest::keyPress(f.first.widget(), Qt::Key_Control);
        QTest::keyClick(f.first.widget(), Qt::Key_Left);
        QVERIFY(f.keyPresses.isEmpty());
        // The log would also show a "form" entry, so this rules out that a key the button ignored
        // was passed on to the window's handler.
        QVERIFY(f.events.isEmpty());
    }

    void aWindowWithoutFocusableControlsGetsTheKeys()
    {
        KeyFixture f;
        f.first.setEnabled(false);
        f.second.setEnabled(false);
        f.cancel.setEnabled(false);
        QTest::keyClick(f.form.widget(), Qt::Key_Q);
        QTest::keyClick(f.form.widget(), Qt::Key_Space);
        // 113 is the small 'q', as the key is sent without Shift. Space arrives as plain 32 and
        // clicks nothing.
        QCOMPARE(f.events, (QStringList{"form 113", "form 32"}));
    }

    void disabledOrHiddenButtonsCannotTakeTheFocus()
    {
        KeyFixture f;
        f.second.setEnabled(false);
        f.second.setFocus();
        QVERIFY(f.first.hasFocus());
        // Enabled again before it is hidden, so the second attempt can fail only because the
        // button is invisible.
        f.second.setEnabled(true);
        f.second.setVisible(false);
        f.second.setFocus();
        QVERIFY(f.first.hasFocus());
        f.first.setEnabled(false);
        // A click made by the program is refused as well while the button is disabled.
        f.first.click();
        QVERIFY(!f.events.contains(QStringLiteral("first")));
    }

    void picturesCompareByIdentity()
    {
        QImage art(2, 2, QImage::Format_ARGB32);
        art.fill(Qt::red);
        const platform::Picture a = platform::Picture::fromImage(art);
        // Same image but a second fromImage call: equality follows the Picture a copy came from,
        // not its pixels.
        const platform::Picture lookAlike = platform::Picture::fromImage(art);
        const platform::Picture copy = a;
        QVERIFY(copy == a);
        QVERIFY(!(a == lookAlike));
        Form form(Form::Scale::Pixel);
        Button b(form);
        b.setPicture(a);
        // Identity must survive the way through a button, so that code can ask which picture a
        // button shows by comparing.
        QVERIFY(b.picture() == a);
        QVERIFY(!(b.picture() == lookAlike));
        // Pixel art stays crisp: doubled without smoothing.
        QCOMPARE(a.pixmap(2.0).toImage().pixelColor(3, 3), QColor(Qt::red));
        // Doubling yields 4 by 4 device pixels, which at ratio 2.0 still take up 2 by 2 logical
        // ones, so the layout does not change with the screen.
        QCOMPARE(a.pixmap(2.0).deviceIndependentSize(), QSizeF(2, 2));
    }

    void timerTicksOnlyWhileEnabled()
    {
        // Declared before the timer that is built on it, so it is destroyed after it.
        testing::ScriptedRuntime rt;
        platform::Timer timer(rt);
        int ticks = 0;
        timer.onTick([&] { ++ticks; });
        timer.setInterval(2000);
        // raiseTick stands in for the passing of the interval and returns whether the tick was
        // raised. An interval alone does not start the timer.
        QVERIFY(!timer.raiseTick());
        timer.setEnabled(true);
        QVERIFY(timer.raiseTick());
        // An interval of 0 silences the timer although it is still enabled.
        timer.setInterval(0);
        QVERIFY(!timer.raiseTick());
        // A usable interval is put back first, so that the refusal below comes from disabling
        // alone.
        timer.setInterval(10);
        timer.setEnabled(false);
        QVERIFY(!timer.raiseTick());
        QCOMPARE(ticks, 1);
    }

    void windowSizesAreOuterTwips()
    {
        Form form(Form::Scale::Pixel);
        form.setBorder(Form::Border::FixedSingle, true, false);
        form.setClientSize(5055, 5895);
        // The height includes the frame and title bar: 5895 for the client area plus 375 makes
        // 6270.
        QCOMPARE(form.height(), 6270);
        form.setWidth(5130);
        form.setHeight(3105);
        // The widget itself covers the client area only. 5130 less 75 of frame is 5055 twips or
        // 337 pixels; 3105 less 375 is 2730 twips or 182 pixels.
        QCOMPARE(form.widget()->size(), QSize(337, 182));
        QCOMPARE(form.width(), 5130);
        QCOMPARE(form.height(), 3105);
        // Left of the screen, as a centred window wider than the screen is.
        form.setLeft(-300);
        // A negative place is kept and not clamped to the screen: -300 / 15 = -20.
        QCOMPARE(form.widget()->x(), -20);
    }

    // A caption is drawn as written, every character of it: neither markup nor
    // an entity nor a mnemonic is read into it, so its ink spans its whole advance.
    void labelsShowPlainText_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("comparison") << QStringLiteral("Projected Score: < 121");
        QTest::newRow("markup") << QStringLiteral("<b>x</b>");
        QTest::newRow("entity") << QStringLiteral("R&amp;D");
        QTest::newRow("mnemonic") << QStringLiteral("&Start");
    }

    void labelsShowPlainText()
    {
        QFETCH(QString, caption);
        Form form(Form::Scale::Pixel);
        platform::Label label(form, QStringLiteral("0"));
        label.setPlace(0, 0, 4500, 450);
        // Set after construction, so the rows test a caption that replaces another one.
        label.setCaption(caption);
        QImage image(label.widget()->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        label.widget()->render(&image);
        // Starting values for an empty range: with no dark pixel at all, ink comes out negative
        // and the check below fails instead of passing by accident.
        int left = image.width(), right = -1;
        // Finds the leftmost and rightmost dark column. Pixels lighter than mid-grey, such as the
        // soft rim of a glyph, are not counted.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // Less the side bearings of the first and last glyph, a pixel or two each.
        const int advance = QFontMetrics(label.widget()->font()).horizontalAdvance(caption);
        const int ink = right - left + 1;
        // For an advance of 100 pixels, ink from 96 to 101 passes.
        QVERIFY2(ink >= advance - 4 && ink <= advance + 1,
                 qPrintable(QStringLiteral("ink %1 px, advance %2 px").arg(ink).arg(advance)));
    }

    void runtimePlaceUsesTheWindowScale()
    {
        Form pixels(Form::Scale::Pixel);
        Form twips(Form::Scale::Twip);
        platform::Label a(pixels), b(twips);
        // Unlike setPlace, which takes twips on a Pixel form too, setLeft and setTop count in the
        // form's own scale. 12 stays 12 pixels, while 2500 twips are 166.67 and round to 167.
        a.setLeft(12);
        b.setTop(2500);
        QCOMPARE(a.widget()->x(), 12);
        QCOMPARE(b.widget()->y(), 167);
        // 167 pixels are 2505 twips, yet the place reads back as set; moved
        // otherwise, it reads where the widget is.
        QCOMPARE(b.top(), 2500);
        // Moving the widget directly makes the remembered 2500 stale, so top() has to be worked
        // out from the widget: 170 * 15 = 2550.
        b.widget()->move(0, 170);
        QCOMPARE(b.top(), 2550);
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TstControls)
#include "tst_controls.moc"
