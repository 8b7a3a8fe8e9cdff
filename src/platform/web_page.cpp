// SPDX-License-Identifier: MIT
#include "platform/web_page.h"

#ifdef Q_OS_WASM
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <emscripten/val.h>

#include <algorithm>
#include <string>
#include <vector>
#endif

namespace platform::page {

#ifndef Q_OS_WASM

std::optional<Addresses> boardAddresses() { return std::nullopt; }
void setPlaying(bool) {}
void offerCode(const QString&) {}
void keepWindowsInView() {}

#else

namespace {

// Room between a window and the page's edge, or between two windows.
constexpr int kMargin = 8;
// The main window's summary, from its client area's top: the graph never
// covers it, nor the code below it.
constexpr int kSummaryTop = 2760 / 15;

using emscripten::val;

// A function the page's loader gave the module, or undefined.
val hook(const char* name) { return val::module_property(name); }

// The one window without a minimize box that is no message box.
bool isGraph(const QWidget* w)
{
    return !(w->windowFlags() & Qt::WindowMinimizeButtonHint) &&
           !qobject_cast<const QMessageBox*>(w);
}

std::vector<QWidget*> shownWindows()
{
    std::vector<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow()) out.push_back(w);
    return out;
}

QWidget* mainWindowOf(const std::vector<QWidget*>& windows)
{
    // The largest that is neither the graph nor a message box.
    QWidget* best = nullptr;
    for (QWidget* w : windows)
        if (!isGraph(w) && !qobject_cast<QMessageBox*>(w) &&
            (!best || w->frameGeometry().height() > best->frameGeometry().height()))
            best = w;
    return best;
}

// Where a frame of `size` may start along one side of the page: as near `at`
// as lets it lie whole, a margin from the edges where there is room for one.
int whole(int at, int size, int start, int length)
{
    const int margin = std::clamp((length - size) / 2, 0, kMargin);
    return std::max(start + margin, std::min(at, start + length - margin - size));
}

// Moves a window so that its frame lies whole in `page`, as near where it is
// as it can (or centred, as the game places every window when it loads); at
// the top-left where it is larger.
void placeWhole(QWidget* w, const QRect& page, bool centred)
{
    const QRect f = w->frameGeometry();
    const QPoint want =
        centred ? page.center() - QPoint(f.width() / 2, f.height() / 2) : f.topLeft();
    const QPoint to(whole(want.x(), f.width(), page.left(), page.width()),
                    whole(want.y(), f.height(), page.top(), page.height()));
    if (to != f.topLeft()) w->move(to);
}

// Beside the main window where the page has room for the two side by side
// (the pair centred), else below it where it has room for them stacked;
// else as near as fits, over the main window's upper part at worst, ending
// above the summary.
void placeGraph(QWidget* graph, QWidget* main, const QRect& page)
{
    const QSize m = main->frameGeometry().size();
    const QSize g = graph->frameGeometry().size();
    const int sideBySide = m.width() + kMargin + g.width();
    const int stacked = m.height() + kMargin + g.height();
    if (sideBySide <= page.width() && std::max(m.height(), g.height()) <= page.height()) {
        const int left = page.left() + (page.width() - sideBySide) / 2;
        const int top = whole(main->frameGeometry().top(), m.height(), page.top(), page.height());
        main->move(left, top);
        graph->move(left + m.width() + kMargin, top);
        return;
    }
    if (stacked <= page.height() && std::max(m.width(), g.width()) <= page.width()) {
        const int top = page.top() + (page.height() - stacked) / 2;
        main->move(whole(main->frameGeometry().left(), m.width(), page.left(), page.width()), top);
        graph->move(page.left() + (page.width() - g.width()) / 2, top + m.height() + kMargin);
        return;
    }
    const QRect r = main->frameGeometry();
    const int summaryTop = main->geometry().top() + kSummaryTop;
    const QPoint above(whole(r.left(), g.width(), page.left(), page.width()),
                       std::max(page.top(), summaryTop - kMargin - g.height()));
    graph->move(above);
    placeWhole(graph, page, false);
}

// The page size the windows need to lie whole, the graph beside or below the
// main window, whichever asks the page to shrink less.
QSize needed(const std::vector<QWidget*>& windows, const QSize& device)
{
    int width = 0, height = 0;
    for (const QWidget* w : windows) {
        width = std::max(width, w->frameGeometry().width() + 2 * kMargin);
        height = std::max(height, w->frameGeometry().height() + 2 * kMargin);
    }
    const QWidget* main = mainWindowOf(windows);
    const auto graph = std::find_if(windows.begin(), windows.end(), isGraph);
    if (!main || graph == windows.end() || device.isEmpty()) return {width, height};
    const QSize m = main->frameGeometry().size(), g = (*graph)->frameGeometry().size();
    const QSize beside(m.width() + g.width() + 3 * kMargin,
                       std::max(m.height(), g.height()) + 2 * kMargin);
    const QSize below(std::max(m.width(), g.width()) + 2 * kMargin,
                      m.height() + g.height() + 3 * kMargin);
    const auto scale = [&](QSize s) {
        return std::min(
            {1.0, double(device.width()) / s.width(), double(device.height()) / s.height()});
    };
    const QSize best = scale(beside) >= scale(below) ? beside : below;
    return {std::max(width, best.width()), std::max(height, best.height())};
}

class Keeper : public QObject {
  public:
    Keeper()
    {
        m_again.setSingleShot(true);
        m_again.setInterval(0);
        connect(&m_again, &QTimer::timeout, this, &Keeper::arrange);
        if (QScreen* s = QGuiApplication::primaryScreen())
            connect(s, &QScreen::geometryChanged, this, [this] {
                m_centre = true;
                m_again.start();
            });
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if ((t == QEvent::Show || t == QEvent::Resize || t == QEvent::Hide) &&
            object->isWidgetType() && static_cast<QWidget*>(object)->isWindow()) {
            m_again.start();
        }
        return false;
    }

  private:
    void arrange()
    {
        const QScreen* s = QGuiApplication::primaryScreen();
        if (!s) return;
        const QRect page = s->geometry();
        const std::vector<QWidget*> windows = shownWindows();
        QWidget* main = mainWindowOf(windows);
        // Another page size centres each window again, as its load did; the
        // graph goes beside the main window whenever either changes.
        for (QWidget* w : windows)
            if (!isGraph(w) || !main) placeWhole(w, page, m_centre);
        for (QWidget* w : windows)
            if (isGraph(w) && main) placeGraph(w, main, page);
        m_centre = false;
        // The page's own size on the device, and what the windows need of it.
        const val v = val::global("visualViewport");
        const QSize device = v.isUndefined()
                                 ? QSize()
                                 : QSize(int(v["width"].as<double>() * v["scale"].as<double>()),
                                         int(v["height"].as<double>() * v["scale"].as<double>()));
        const QSize need = needed(windows, device);
        if (need != m_told && hook("quillornFit").typeOf().as<std::string>() == "function") {
            m_told = need;
            hook("quillornFit")(need.width(), need.height());
        }
    }

    QTimer m_again;
    bool m_centre = false;
    QSize m_told;
};

} // namespace

std::optional<Addresses> boardAddresses()
{
    const val board = hook("quillornBoard");
    const QString origin =
        board.isString() ? QString::fromStdString(board.as<std::string>()) : QString();
    if (origin.isEmpty()) return std::nullopt;
    return Addresses{origin + QLatin1Char('/'), origin + QStringLiteral("/submit")};
}

void setPlaying(bool playing)
{
    if (const val f = hook("quillornPlaying"); f.typeOf().as<std::string>() == "function")
        f(playing);
}

void offerCode(const QString& code)
{
    if (const val f = hook("quillornCode"); f.typeOf().as<std::string>() == "function")
        f(code.toStdString());
}

void keepWindowsInView()
{
    static Keeper* keeper = new Keeper;
    Q_UNUSED(keeper);
}

#endif

} // namespace platform::page
