// SPDX-License-Identifier: MIT
#include "platform/in_view.h"

#include <QAccessible>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {

// What the reader was last told of a control, kept on the control.
constexpr const char* kToldShowing = "quillornToldShowing";

bool showing(QWidget* control)
{
    if (control->isHidden()) return false;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    if (!face) return false;
    const QAccessible::State state = face->state();
    return !state.invisible && !state.offscreen;
}

} // namespace

bool inView(const QWidget* control)
{
    const QWidget* client = control->parentWidget();
    if (!client) return true;
    // A label's ink may reach past its place; the place is what counts.
    const QRect place = control->geometry().marginsRemoved(control->contentsMargins());
    return place.intersects(client->rect());
}

void viewMayHaveChanged(QWidget* control)
{
    if (!QAccessible::isActive()) {
        // Nobody listens: the next reader starts from what it finds.
        control->setProperty(kToldShowing, QVariant());
        return;
    }
    const bool now = showing(control);
    const QVariant told = control->property(kToldShowing);
    control->setProperty(kToldShowing, now);
    if (!told.isValid() || told.toBool() == now) return;
    QAccessibleEvent event(control, now ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&event);
}

void viewsMayHaveChanged(QWidget* client)
{
    for (QObject* child : client->children())
        if (auto* control = qobject_cast<QWidget*>(child); control && !control->isWindow())
            viewMayHaveChanged(control);
}

} // namespace platform
