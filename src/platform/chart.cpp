// SPDX-License-Identifier: MIT
#include "platform/chart.h"

#include "platform/reader_geometry.h"
#include "platform/in_view.h"
#include "platform/read_only_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace platform {

namespace {

// Gives a screen reader a chart's values as text, without painting anything. The widget refers to
// the list its Chart owns, so a new list is readable with no copying. The first Chart installs a
// factory, through which Qt gets the accessible object for such a widget; that object joins the
// list afresh at each request for the whole text.
class ChartWidget final : public QWidget {
    // Its own class name lets the accessibility factory below recognise it.
    Q_OBJECT

  public:
    explicit ChartWidget(const QStringList& shown) : values(shown)
    {
        // The drawing beneath shows through and takes the clicks.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    const QStringList& values;
};

// A chart for a screen reader: its name and description, and its values as
// read-only text.
class ChartAccessible final : public QAccessibleWidget, public ReadOnlyText {
  public:
    QRect rect() const override { return inScreenPixels(widget(), QAccessibleWidget::rect()); }
    explicit ChartAccessible(ChartWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Chart), m_chart(widget)
    {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast comes before the conversion to void*: with two bases the text interface can lie
        // at another address than this object.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (!inView(widget())) state.invisible = state.offscreen = true;
        state.readOnly = true;
        state.multiLine = true;
        return state;
    }
    using ReadOnlyText::text;
    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }
    // Values "3" and "5" read as "3\n5"; an empty list gives an empty text.
    QString wholeText() const override { return m_chart->values.join(QLatin1Char('\n')); }

  private:
    ChartWidget* m_chart;
};

QAccessibleInterface* chartAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(ChartWidget::staticMetaObject.className()))
        if (auto* chart = qobject_cast<ChartWidget*>(object)) return new ChartAccessible(chart);
    return nullptr;
}

} // namespace

// The base is built before m_values, so the widget's constructor may only bind the reference, not
// read the list.
Chart::Chart(Form& form) : Control(form, new ChartWidget(m_values))
{
    static const bool accessible = (QAccessible::installFactory(chartAccessible), true);
    (void)accessible;
}

QString Chart::description() const { return m_widget->accessibleDescription(); }

void Chart::setDescription(const QString& description)
{
    m_widget->setAccessibleDescription(description);
}

void Chart::setValues(const QStringList& values)
{
    m_values = values;
    // The list is already stored, so a reader that starts later still finds the current values;
    // only the event is skipped.
    if (!QAccessible::isActive()) return;
    QAccessibleTextUpdateEvent event(m_widget, 0, QString(), m_values.join(QLatin1Char('\n')));
    QAccessible::updateAccessibility(&event);
}

} // namespace platform

#include "chart.moc"
