// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>

#include <functional>
#include <memory>

class QImage;
class QPainter;
class QPixmap;

namespace platform {

// A picture with an identity. Copies share it: a button given a picture
// reports that same picture back, and two pictures are equal only when they are
// the same one, never because they look alike.
class Picture {
  public:
    // Paints the picture in logical pixels onto a device of size() logical pixels;
    // the painter's scale already covers the device pixel ratio.
    using Painter = std::function<void(QPainter&)>;

    Picture() = default;
    // Pixel art: scaled to the screen without smoothing, so it stays crisp.
    static Picture fromImage(const QImage& image);
    // A rendering made beforehand for a device pixel ratio, or a null image when
    // there is none; one of the wrong size is ignored.
    using Prerendered = std::function<QImage(qreal devicePixelRatio)>;

    // Drawn afresh for each device pixel ratio it is shown at, unless prerendered
    // offers that ratio's rendering.
    static Picture drawn(QSize size, Painter painter, Prerendered prerendered = {});

    bool isNull() const { return !m_data; }
    QSize size() const;
    // The picture rendered for the given device pixel ratio; rendered once per ratio.
    QPixmap pixmap(qreal devicePixelRatio) const;
    // A drawn picture painted now for that ratio, in premultiplied ARGB32 (what
    // pixmap() shows when nothing was prerendered); null for pixel art.
    QImage render(qreal devicePixelRatio) const;
    // Paints the picture with its top-left corner at (x, y) logical pixels.
    void paint(QPainter& painter, int x, int y) const;

    friend bool operator==(const Picture& a, const Picture& b) { return a.m_data == b.m_data; }

  private:
    struct Data;
    std::shared_ptr<Data> m_data;
};

} // namespace platform
