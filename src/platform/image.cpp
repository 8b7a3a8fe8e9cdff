#include "platform/image.h"

#include <QPainter>
#include <QWidget>

namespace platform {

namespace {

class ImageWidget final : public QWidget {
public:
    explicit ImageWidget(const Picture& picture) : m_picture(picture) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_picture.isNull())
            return;
        QPainter painter(this);
        m_picture.paint(painter, 0, 0);
    }

private:
    const Picture& m_picture;
};

} // namespace

Image::Image(Form& form) : Control(form, new ImageWidget(m_picture))
{
    m_widget->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void Image::setPicture(const Picture& picture)
{
    if (m_picture == picture)
        return;
    m_picture = picture;
    m_widget->update();
}

} // namespace platform
