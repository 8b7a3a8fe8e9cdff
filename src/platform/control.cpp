// SPDX-License-Identifier: MIT
#include "platform/control.h"

#include "platform/form.h"
#include "platform/in_view.h"
#include "platform/twips.h"

#include <QWidget>

namespace platform {

Control::Control(Form& form, QWidget* widget) : m_widget(widget), m_unitTwips(form.unitTwips())
{
    m_widget->setParent(form.client());
    m_widget->setFont(form.widget()->font());
}

bool Control::visible() const { return !m_widget->isHidden(); }

void Control::setVisible(bool visible)
{
    m_widget->setVisible(visible);
    // Qt leaves the focus on a hidden widget when nothing else can take it; a
    // hidden control must not swallow keys meant for its window.
    if (!visible && m_widget->hasFocus()) m_widget->clearFocus();
}

// A place set in twips reads back as set, although the widget sits on whole pixels.
int Control::left() const
{
    const int x = m_widget->x() + m_overhang.left();
    if (m_left && twipsToPixels(double(*m_left) * m_unitTwips) == x) return *m_left;
    return static_cast<int>(std::lround(double(pixelsToTwips(x)) / m_unitTwips));
}

int Control::top() const
{
    const int y = m_widget->y() + m_overhang.top();
    if (m_top && twipsToPixels(double(*m_top) * m_unitTwips) == y) return *m_top;
    return static_cast<int>(std::lround(double(pixelsToTwips(y)) / m_unitTwips));
}

void Control::setLeft(int left)
{
    m_left = left;
    m_widget->move(twipsToPixels(double(left) * m_unitTwips) - m_overhang.left(), m_widget->y());
    renamed();
    viewMayHaveChanged(m_widget);
}

void Control::setTop(int top)
{
    m_top = top;
    m_widget->move(m_widget->x(), twipsToPixels(double(top) * m_unitTwips) - m_overhang.top());
    renamed();
    viewMayHaveChanged(m_widget);
}

void Control::setPlace(int leftTwips, int topTwips, int widthTwips, int heightTwips)
{
    m_widget->setGeometry(QRect(twipsToPixels(leftTwips), twipsToPixels(topTwips),
                                twipsToPixels(widthTwips), twipsToPixels(heightTwips))
                              .marginsAdded(m_overhang));
    renamed();
    viewMayHaveChanged(m_widget);
}

void Control::applyLook(const Look& look)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(look.points);
    font.setBold(look.bold);
    // Arial's metrics-compatible stand-in keeps texts the width they were laid out for.
    font.setStyleHint(QFont::SansSerif);
    m_widget->setFont(font);
    if (!look.toolTip.isEmpty()) m_widget->setToolTip(look.toolTip);
}

void Control::raise() { m_widget->raise(); }

void Control::setOverhang(const QMargins& overhang)
{
    const QRect place = m_widget->geometry().marginsRemoved(m_overhang);
    m_overhang = overhang;
    m_widget->setGeometry(place.marginsAdded(m_overhang));
}

void Control::setAccessibleName(const QString& name)
{
    m_namer = nullptr;
    m_widget->setAccessibleName(name);
}

void Control::nameBy(std::function<QString()> namer)
{
    m_namer = std::move(namer);
    renamed();
}

QString Control::accessibleName() const { return m_widget->accessibleName(); }

void Control::renamed()
{
    if (!m_namer) return;
    // Only a real change reaches the screen reader, as one name-changed event.
    const QString name = m_namer();
    if (name != m_widget->accessibleName()) m_widget->setAccessibleName(name);
}

} // namespace platform
