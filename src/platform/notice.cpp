// SPDX-License-Identifier: MIT
#include "platform/notice.h"

#include "platform/reader_geometry.h"
#include "platform/form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace platform {

namespace {

class NoticeWidget final : public QWidget {
  public:
    NoticeWidget()
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    QString text;

  protected:
    void paintEvent(QPaintEvent*) override {}
};

// Orca speaks a notification that comes into view whatever has the focus;
// with Qt 6.4 it hears no other change away from the focus, and of the
// focused control only focus and checked changes (a name or description
// change reaches it without its text).
class NoticeAccessible final : public QAccessibleWidget {
  public:
    QRect rect() const override { return inScreenPixels(widget(), QAccessibleWidget::rect()); }
    explicit NoticeAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Notification)
    {}
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return static_cast<NoticeWidget*>(widget())->text;
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* noticeAccessible(const QString&, QObject* object)
{
    if (auto* notice = dynamic_cast<NoticeWidget*>(object)) return new NoticeAccessible(notice);
    return nullptr;
}

} // namespace

Notice::Notice(Form& form) : Control(form, new NoticeWidget)
{
    static const bool accessible = (QAccessible::installFactory(noticeAccessible), true);
    (void)accessible;
    // A spot of the client area that is always in view, so the notice shows.
    m_widget->setGeometry(0, 0, 1, 1);
    m_widget->hide();
}

void Notice::tell(const QString& text)
{
    m_told = text;
    auto* widget = static_cast<NoticeWidget*>(m_widget);
    // Shown afresh each time: coming into view is what the reader speaks.
    widget->hide();
    widget->text = text;
    if (!text.isEmpty()) widget->show();
}

} // namespace platform
