// SPDX-License-Identifier: MIT
#include "platform/web_reader.h"

#include <QtGlobal>

#ifdef Q_OS_WASM
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWidget>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QtGui/private/qguiapplication_p.h>

#include <emscripten/emscripten.h>
#include <emscripten/val.h>

namespace platform::page {

namespace {

QString textOf(QAccessibleInterface* a, QAccessible::Text t) { return a->text(t).simplified(); }

// What a text box holds: its value, or its text interface's whole text.
QString valueOf(QAccessibleInterface* a)
{
    QString value = textOf(a, QAccessible::Value);
    if (value.isEmpty())
        if (QAccessibleTextInterface* text = a->textInterface())
            value = text->text(0, text->characterCount()).simplified();
    return value;
}

// One control and what it holds, as the page's mirror takes it; null for
// what a reader is not told of.
QJsonValue describe(QAccessibleInterface* a)
{
    if (!a || !a->isValid()) return QJsonValue::Null;
    const QAccessible::State state = a->state();
    if (state.invisible || state.offscreen) return QJsonValue::Null;
    // Where it is on the page, as a reader on a desktop is told its extents.
    const QRect r = a->rect();
    QJsonObject node{{QStringLiteral("id"), double(QAccessible::uniqueId(a))},
                     {QStringLiteral("rect"), QJsonArray{r.x(), r.y(), r.width(), r.height()}}};
    const QString name = textOf(a, QAccessible::Name);
    // A tool tip, as a reader tells it after the name.
    if (const QString d = textOf(a, QAccessible::Description); !d.isEmpty() && d != name)
        node[QStringLiteral("description")] = d;
    switch (a->role()) {
    case QAccessible::Window:
    case QAccessible::Dialog:
        node[QStringLiteral("kind")] = QStringLiteral("window");
        node[QStringLiteral("name")] = name;
        break;
    case QAccessible::Button:
    case QAccessible::CheckBox:
        node[QStringLiteral("kind")] = QStringLiteral("button");
        node[QStringLiteral("name")] = name;
        if (state.checkable) node[QStringLiteral("pressed")] = bool(state.checked);
        if (state.disabled) node[QStringLiteral("disabled")] = true;
        return node;
    case QAccessible::StaticText:
        if (name.isEmpty()) return QJsonValue::Null;
        node[QStringLiteral("kind")] = QStringLiteral("line");
        node[QStringLiteral("name")] = name;
        return node;
    case QAccessible::EditableText: {
        const QString value = valueOf(a);
        if (value.isEmpty()) return QJsonValue::Null;
        node[QStringLiteral("kind")] = QStringLiteral("text");
        node[QStringLiteral("name")] = name;
        node[QStringLiteral("value")] = value;
        return node;
    }
    case QAccessible::Graphic:
    case QAccessible::Chart:
        if (name.isEmpty()) return QJsonValue::Null;
        node[QStringLiteral("kind")] = QStringLiteral("picture");
        node[QStringLiteral("name")] = name;
        return node;
    default: node[QStringLiteral("kind")] = QStringLiteral("group"); break;
    }
    QJsonArray children;
    for (int i = 0; i < a->childCount(); ++i) {
        const QJsonValue child = describe(a->child(i));
        if (!child.isNull()) children.append(child);
    }
    node[QStringLiteral("children")] = children;
    return node;
}

class Mirror : public QObject {
  public:
    Mirror()
    {
        // A burst of changes (a window shown, a tick) is told once, after the
        // page has drawn it: a reader is told within a frame or two, and the
        // drawing never waits for the telling.
        m_again.setSingleShot(true);
        m_again.setInterval(kGather);
        connect(&m_again, &QTimer::timeout, this, &Mirror::send);
        // Qt hands accessibility events on only while a reader is said to be there.
        if (QPlatformIntegration* pi = QGuiApplicationPrivate::platformIntegration())
            if (QPlatformAccessibility* pa = pi->accessibility()) pa->setActive(true);
        s_mirror = this;
        QAccessible::installUpdateHandler([](QAccessibleEvent*) { s_mirror->soon(); });
        connect(qApp, &QApplication::focusChanged, this, [this] { soon(); });
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { soon(); });
        // A window moved tells Qt's accessibility nothing; its place is the mirror's.
        qApp->installEventFilter(this);
        m_again.start();
    }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
            object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
            soon();
        return false;
    }

  private:
    static constexpr int kGather = 30; // milliseconds

    void soon()
    {
        if (!m_again.isActive()) m_again.start();
    }

    void send()
    {
        QJsonArray windows;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            const QJsonValue node = describe(QAccessible::queryAccessibleInterface(w));
            if (!node.isNull()) windows.append(node);
        }
        QJsonObject all{{QStringLiteral("windows"), windows}};
        if (QWidget* focus = QApplication::focusWidget())
            if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(focus))
                all[QStringLiteral("focus")] = double(QAccessible::uniqueId(a));
        if (QWidget* active = QApplication::activeWindow())
            all[QStringLiteral("title")] = active->windowTitle();
        const std::string text = QJsonDocument(all).toJson(QJsonDocument::Compact).toStdString();
        if (text == m_sent) return;
        m_sent = text;
        const emscripten::val hook = emscripten::val::module_property("quillornMirror");
        if (hook.typeOf().as<std::string>() == "function") hook(text);
    }

    static inline Mirror* s_mirror = nullptr;
    QTimer m_again;
    std::string m_sent;
};

} // namespace

void mirrorForReaders()
{
    static Mirror* mirror = new Mirror;
    Q_UNUSED(mirror);
}

} // namespace platform::page

// A mirrored button pressed by the reader presses the control.
extern "C" EMSCRIPTEN_KEEPALIVE void quillorn_reader_press(unsigned id)
{
    if (QAccessibleInterface* a = QAccessible::accessibleInterface(QAccessible::Id(id)))
        if (QAccessibleActionInterface* action = a->actionInterface())
            action->doAction(QAccessibleActionInterface::pressAction());
}

#else

namespace platform::page {

void mirrorForReaders() {}

} // namespace platform::page

#endif
