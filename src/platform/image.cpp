// SPDX-License-Identifier: MIT
#include "platform/image.h"

#include "platform/reader_geometry.h"
#include "platform/in_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QWidget>

namespace platform {

namespace {

class ImageWidget final : public QWidget {
    // Its own class name lets the accessibility factory below recognise it.
    Q_OBJECT

  public:
    explicit ImageWidget(const Picture& picture) : m_picture(picture) {}

  protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_picture.isNull()) return;
        QPainter painter(this);
        m_picture.paint(painter, 0, 0);
    }

  private:
    const Picture& m_picture;
};

// A screen reader hears an image as a graphic. One without a name is decoration
// (a background tile, a picture kept out of view) and is passed over.
class ImageAccessible final : public QAccessibleWidget {
  public:
    QRect rect() const override { return inScreenPixels(widget(), QAccessibleWidget::rect()); }
    explicit ImageAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (widget()->accessibleName().isEmpty()) state.invisible = true;
        if (!inView(widget())) state.invisible = state.offscreen = true;
        return state;
    }
};

QAccessibleInterface* imageAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(ImageWidget::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new ImageAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

Image::Image(Form& form) : Control(form, new ImageWidget(m_picture))
{
    static const bool accessible = (QAccessible::installFactory(imageAccessible), true);
    (void)accessible;
    m_widget->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void Image::setPicture(const Picture& picture)
{
    if (m_picture == picture) return;
    m_picture = picture;
    m_widget->update();
    renamed();
}

} // namespace platform

#include "image.moc"
