// SPDX-License-Identifier: MIT
// Windows made larger than their size hints allow, as window managers do
// (full screen, maximized, tiled): the designed client area stays as it was,
// and nothing the layout keeps out of view shows or takes a click.
#include "main_fixture.h"
#include "ui/frm_graph.h"
#include "ui/frm_splash.h"

#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

using testing::MainFixture;

namespace {

// The game's three windows, with the main window's game state beside them.
struct Windows {
    MainFixture main;
    ui::FrmSplash splash{main.state, main.rt, main.frm};
    ui::FrmGraph graph{main.state};
};

QImage grabbed(QWidget* window) { return window->grab().toImage(); }

// Forces full screen, as a window manager does whatever the size hints say.
bool forceFullScreen(QWidget* window)
{
    const QSize screen = window->screen()->geometry().size();
    window->setWindowState(window->windowState() | Qt::WindowFullScreen);
    return QTest::qWaitFor([&] { return window->size() == screen; });
}

// The first pixel outside the designed area that is not the window's plain
// background, or an empty string.
QString strayPixel(const QImage& image, QSize designed, qreal ratio, QColor background)
{
    const QRect area(QPoint(0, 0), designed * ratio);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!area.contains(x, y) && image.pixelColor(x, y) != background)
                return QStringLiteral("(%1, %2) is %3")
                    .arg(x)
                    .arg(y)
                    .arg(image.pixelColor(x, y).name());
    return {};
}

} // namespace

class TstForcedSize : public QObject {
    Q_OBJECT
    std::unique_ptr<Windows> w;

  private Q_SLOTS:
    void init() { w = std::make_unique<Windows>(); }
    void cleanup() { w.reset(); }

    void fullScreenShowsOnlyTheDesignedArea_data()
    {
        QTest::addColumn<std::function<platform::Form&(Windows&)>>("prepare");
        QTest::newRow("main window, collapsed")
            << std::function([](Windows& x) -> platform::Form& { return x.main.c().frmMain; });
        // Minimize, Beep and the spare bit pictures lie just outside this area.
        QTest::newRow("main window, game over") << std::function([](Windows& x) -> platform::Form& {
            x.main.startRound(10, 100.0f);
            x.main.lightBits(12);
            x.main.submitAt(101.0f);
            return x.main.c().frmMain;
        });
        QTest::newRow("title window") << std::function([](Windows& x) -> platform::Form& {
            x.splash.load();
            x.splash.show();
            return x.splash.form();
        });
        // Begin is moved below the client area and disabled.
        QTest::newRow("title window, remapping")
            << std::function([](Windows& x) -> platform::Form& {
                   x.splash.load();
                   x.splash.show();
                   QTest::keyClick(x.splash.cmdBegin().widget(), Qt::Key_R);
                   return x.splash.form();
               });
        QTest::newRow("graph window") << std::function([](Windows& x) -> platform::Form& {
            x.graph.show();
            return *x.graph.form();
        });
    }
    void fullScreenShowsOnlyTheDesignedArea()
    {
        QFETCH(std::function<platform::Form&(Windows&)>, prepare);
        platform::Form& form = prepare(*w);
        QWidget* window = form.widget();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QSize designed = window->size();
        const QImage before = grabbed(window);
        const QColor background = window->palette().color(QPalette::Window);

        QVERIFY(forceFullScreen(window));
        const QImage after = grabbed(window);
        QVERIFY(after.size() != before.size());
        QCOMPARE(after.copy(QRect(QPoint(0, 0), before.size())), before);
        QCOMPARE(strayPixel(after, designed, window->devicePixelRatioF(), background), QString());
        // The game still sees the size it set.
        QCOMPARE(form.client()->size(), designed);
    }

    // At full screen the clicks land where they did at the designed size, and a
    // click where a control out of view would be reaches no control.
    void clicksAtFullScreenReachOnlyControlsInView()
    {
        MainFixture& f = w->main;
        auto& c = f.c();
        f.startRound(10, 100.0f);
        f.lightBits(12);
        f.submitAt(101.0f);
        QWidget* window = c.frmMain.widget();
        QVERIFY(forceFullScreen(window));
        for (QWidget* hidden : {c.cmdBeep.widget(), w->main.frm.cmdMinimize().widget()}) {
            const QPoint at = hidden->mapTo(window, hidden->rect().center());
            QVERIFY(window->rect().contains(at));
            QCOMPARE(window->childAt(at), nullptr);
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(f.rt.beeps, 0);
        QVERIFY(!window->isMinimized());
        QWidget* again = c.cmdPlayAgain.widget();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          again->mapTo(window, again->rect().center()));
        QCOMPARE(c.frmMain.height(), 3105);
        QVERIFY(c.cmdStart.hasFocus());
    }
};

QTEST_MAIN(TstForcedSize)
#include "tst_forced_size.moc"
