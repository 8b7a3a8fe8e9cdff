// SPDX-License-Identifier: MIT
#include "platform/form.h"

#include "platform/reader_geometry.h"
#include "platform/button.h"
#include "platform/device_pixels.h"
#include "platform/in_view.h"
#include "platform/window_hints.h"
#include "platform/key_code.h"
#include "platform/twips.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLine>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace platform {

// The designed client area. The window manager may make the window larger than
// its size hints allow (full screen, maximized, tiled); the client area keeps its
// designed size in the top-left corner, clips every control to it, so nothing the
// layout keeps out of view ever shows, and the rest of the window is plain background.
class ClientArea final : public QWidget {
  public:
    ClientArea(QWidget* parent, Form& form) : QWidget(parent), m_form(form)
    {
        setAutoFillBackground(true);
    }

    std::vector<QLineF> lines;

  protected:
    // A window that grows brings controls into view, one that shrinks takes them out.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        viewsMayHaveChanged(this);
    }

    void paintEvent(QPaintEvent*) override
    {
        if (lines.empty()) return;
        QPainter painter(this);
        const DevicePixels grid(painter);
        // One logical pixel wide on whole device pixels, so every line is as thick
        // as every other wherever it falls between the pixels of the screen.
        const int t = grid.line();
        const qreal scale = double(m_form.unitTwips()) / kTwipsPerPixel;
        const QColor ink = palette().color(QPalette::WindowText);
        painter.setPen(QPen(ink, t, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        for (const QLineF& l : lines) {
            const QPoint a = grid.point(l.p1() * scale);
            const QPoint b = grid.point(l.p2() * scale);
            if (a.x() == b.x() || a.y() == b.y()) {
                // Level and upright lines, and points, fill their pixels exactly.
                const QPoint from(std::min(a.x(), b.x()), std::min(a.y(), b.y()));
                const QPoint to(std::max(a.x(), b.x()), std::max(a.y(), b.y()));
                painter.fillRect(QRect(from, to + QPoint(t - 1, t - 1)), ink);
            } else {
                const QPointF middle(t / 2.0, t / 2.0);
                painter.drawLine(QPointF(a) + middle, QPointF(b) + middle);
            }
        }
    }

  private:
    Form& m_form;
};

class FormWidget final : public QWidget {
  public:
    explicit FormWidget(Form& form) : client(new ClientArea(this, form)), m_form(form)
    {
        setAttribute(Qt::WA_QuitOnClose, false);
    }

    ClientArea* client;
    QPointer<QWidget> owner;
    Button* cancel = nullptr;
    std::function<void(int)> keyPress;
    std::function<void()> unload;

  protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        if (unload) unload();
    }

    // Tab and Shift-Tab go only to what the player can see: a control kept
    // below the window's edge is passed over, as Qt would not.
    bool focusNextPrevChild(bool next) override
    {
        QWidget* const start = focusWidget() ? focusWidget() : this;
        QWidget* w = start;
        while ((w = next ? w->nextInFocusChain() : w->previousInFocusChain()) != start) {
            if (w == this || w->window() != this || !takesTab(w)) continue;
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        return true;
    }

    void showEvent(QShowEvent* event) override
    {
        // The native window exists from the first show on; its expose events
        // are the window system's word on whether the window is on the screen.
        QWindow* window = windowHandle();
        if (window && window != m_watched) {
            if (m_watched) m_watched->removeEventFilter(this);
            window->installEventFilter(this);
            m_watched = window;
        }
        QWidget::showEvent(event);
        // Before the window is mapped, so the window manager reads it at once.
        offerOnlyBoxes(this);
        // What a screen reader is told from now on starts from what it finds.
        viewsMayHaveChanged(client);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_watched && event->type() == QEvent::Expose)
            m_form.windowSystemShows(m_watched->isExposed());
        return false;
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && cancel) {
            cancel->click();
            event->accept();
            return;
        }
        QWidget* focus = focusWidget();
        const int code = keyCode(*event);
        if ((focus == nullptr || focus == this) && code != 0 && keyPress) {
            event->accept();
            keyPress(code);
            return;
        }
        event->ignore();
    }

  private:
    bool takesTab(QWidget* w) const
    {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(client))
            return false;
        // The control on the client area it belongs to decides whether it is in view.
        QWidget* control = w;
        while (control->parentWidget() && control->parentWidget() != client)
            control = control->parentWidget();
        return control->parentWidget() == client && inView(control);
    }

    Form& m_form;
    QPointer<QWindow> m_watched;
};

namespace {

// A screen reader hears each window as a frame, as it does a desktop program's
// main window.
class FormAccessible final : public QAccessibleWidget {
  public:
    QRect rect() const override { return inScreenPixels(widget(), QAccessibleWidget::rect()); }
    explicit FormAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}
};

// The client area holds the controls, and passes over the window's decoration:
// pictures that have no name (the background tiles, the panels, the pictures
// kept out of view) are no part of the tree a screen reader reads.
class ClientAccessible final : public QAccessibleWidget {
  public:
    QRect rect() const override { return inScreenPixels(widget(), QAccessibleWidget::rect()); }
    explicit ClientAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Client) {}

    int childCount() const override { return int(spoken().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QAccessibleInterface*> children = spoken();
        return index >= 0 && index < children.size() ? children.at(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return int(spoken().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

  private:
    QList<QAccessibleInterface*> spoken() const
    {
        QList<QAccessibleInterface*> children;
        for (QObject* object : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(object);
            if (!w || w->isWindow()) continue;
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
            if (!face ||
                (face->role() == QAccessible::Graphic && face->text(QAccessible::Name).isEmpty()))
                continue;
            children << face;
        }
        return children;
    }
};

QAccessibleInterface* formAccessible(const QString&, QObject* object)
{
    if (auto* form = dynamic_cast<FormWidget*>(object)) return new FormAccessible(form);
    if (auto* client = dynamic_cast<ClientArea*>(object)) return new ClientAccessible(client);
    return nullptr;
}

} // namespace

Form::Form(Scale scale) : m_scale(scale), m_widget(new FormWidget(*this))
{
    static const bool accessible = (QAccessible::installFactory(formAccessible), true);
    (void)accessible;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setStyleHint(QFont::SansSerif);
    m_widget->setFont(font);
}

Form::~Form() { delete m_widget; }

QWidget* Form::widget() const { return m_widget; }

QWidget* Form::client() const { return m_widget->client; }

QString Form::caption() const { return m_widget->windowTitle(); }

void Form::setCaption(const QString& caption) { m_widget->setWindowTitle(caption); }

void Form::setBorder(Border border, bool minimizeBox, bool maximizeBox)
{
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
    if (minimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    if (maximizeBox) flags |= Qt::WindowMaximizeButtonHint;
    m_widget->setWindowFlags(flags);
    if (border == Border::FixedSingle)
        m_widget->setFixedSize(m_widget->size());
    else
        m_widget->setMinimumSize(0, 0);
    m_widget->setProperty("quillornFixed", border == Border::FixedSingle);
}

void Form::setOwner(const Form& owner)
{
    // A window of the program's own, not a tool window: the taskbar and
    // Alt-Tab find it, and the window manager raises it with its owner.
    m_widget->owner = owner.widget();
}

void Form::setBackground(Rgb colour)
{
    QPalette palette = m_widget->palette();
    palette.setColor(QPalette::Window, QColor(colour.r, colour.g, colour.b));
    m_widget->setPalette(palette);
    m_widget->setAutoFillBackground(true);
}

void Form::setIcon(const Picture& icon)
{
    QIcon qicon;
    for (qreal dpr : {1.0, 2.0})
        qicon.addPixmap(icon.pixmap(dpr));
    m_widget->setWindowIcon(qicon);
}

void Form::setClientSize(int widthTwips, int heightTwips)
{
    const QSize size(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    m_widget->client->setGeometry(QRect(QPoint(0, 0), size));
    if (m_widget->property("quillornFixed").toBool())
        m_widget->setFixedSize(size);
    else
        m_widget->resize(size);
}

int Form::left() const { return pixelsToTwips(m_widget->x()); }
int Form::top() const { return pixelsToTwips(m_widget->y()); }
// The size the game gave the window, whatever larger size a window manager forced.
int Form::width() const { return pixelsToTwips(m_widget->client->width()) + kFrameWidthTwips; }
int Form::height() const { return pixelsToTwips(m_widget->client->height()) + kFrameHeightTwips; }

void Form::setLeft(int twips) { m_widget->move(twipsToPixels(twips), m_widget->y()); }
void Form::setTop(int twips) { m_widget->move(m_widget->x(), twipsToPixels(twips)); }

void Form::setWidth(int twips)
{
    setClientSize(twips - kFrameWidthTwips, pixelsToTwips(m_widget->client->height()));
}

void Form::setHeight(int twips)
{
    setClientSize(pixelsToTwips(m_widget->client->width()), twips - kFrameHeightTwips);
}

void Form::centre()
{
    setLeft(static_cast<int>(float(screenWidth()) / 2 - float(width()) / 2));
    setTop(static_cast<int>(float(screenHeight()) / 2 - float(height()) / 2));
}

bool Form::minimizeAsked() const { return m_widget->windowState() & Qt::WindowMinimized; }

// Qt reports a window minimized as soon as it is asked, granted or not; only
// the window system taking it off the screen makes it so.
bool Form::minimized() const { return minimizeAsked() && m_offScreen; }

void Form::minimize()
{
#ifndef Q_OS_WASM
    // A request the window system ignored still stands in Qt's state and would
    // swallow this one: withdraw it, so every Escape asks afresh.
    if (minimizeAsked() && !m_offScreen)
        m_widget->setWindowState(m_widget->windowState() & ~Qt::WindowMinimized);
    m_widget->setWindowState(m_widget->windowState() | Qt::WindowMinimized);
#endif
    // A page has nowhere to minimize a window to: the request goes unanswered, as
    // under a desktop without minimizing, so the window stays and counts as shown.
}

void Form::restore()
{
    m_widget->setWindowState(m_widget->windowState() & ~Qt::WindowMinimized);
    if (m_widget->isVisible()) m_widget->showNormal();
    m_offScreen = false;
}

void Form::windowSystemShows(bool onScreen) { m_offScreen = !onScreen; }

void Form::show()
{
    if (m_widget->isVisible() && !minimizeAsked()) {
        m_widget->raise();
        m_widget->activateWindow();
        return;
    }
#ifdef Q_OS_WASM
    // A plain show() of a window fills the page; a normal one floats in it, with
    // a title bar, at its own place and size.
    m_widget->showNormal();
#else
    if (minimizeAsked())
        m_widget->showNormal();
    else
        m_widget->show();
    // Qt clears the owner of a normal window as it maps it.
    if (m_widget->owner) belongTo(m_widget, m_widget->owner);
#endif
    m_widget->activateWindow();
}

void Form::hide() { m_widget->hide(); }

bool Form::shown() const { return m_widget->isVisible(); }

void Form::setCancelButton(Button* button) { m_widget->cancel = button; }

void Form::onKeyPress(std::function<void(int)> handler) { m_widget->keyPress = std::move(handler); }

void Form::onUnload(std::function<void()> handler) { m_widget->unload = std::move(handler); }

void Form::line(QPointF from, QPointF to)
{
    m_widget->client->lines.emplace_back(from, to);
    m_current = to;
    m_widget->client->update();
}

void Form::lineTo(QPointF to) { line(m_current, to); }

int Form::lineCount() const { return static_cast<int>(m_widget->client->lines.size()); }

int Form::screenWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? pixelsToTwips(screen->geometry().width()) : 0;
}

int Form::screenHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? pixelsToTwips(screen->geometry().height()) : 0;
}

} // namespace platform
