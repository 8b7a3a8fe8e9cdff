// SPDX-License-Identifier: MIT
#pragma once

#include "platform/look.h"
#include "platform/picture.h"
#include "platform/twips.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace platform {

class Button;
class FormWidget;

// A top-level window. Its outer Left, Top, Width and Height are in twips, frame
// included; the client area is set from them by the frame arithmetic in twips.h.
class Form {
  public:
    enum class Scale { Pixel, Twip };
    enum class Border { FixedSingle, Sizable };

    explicit Form(Scale scale);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    ~Form();

    // The top-level window, and inside it the client area that the controls sit
    // on, at the size the game set.
    QWidget* widget() const;
    QWidget* client() const;
    // Twips per unit of the window's own scale.
    int unitTwips() const { return m_scale == Scale::Pixel ? kTwipsPerPixel : 1; }

    QString caption() const;
    void setCaption(const QString& caption);
    // The boxes on the title bar; a fixed window offers no maximize, and none
    // offers what it does not do.
    void setBorder(Border border, bool minimizeBox, bool maximizeBox);
    // The window belongs to owner: raised with it, found beside it in the
    // taskbar and Alt-Tab.
    void setOwner(const Form& owner);
    void setBackground(Rgb colour);
    void setIcon(const Picture& icon);
    // Design size of the client area.
    void setClientSize(int widthTwips, int heightTwips);

    int left() const;
    int top() const;
    int width() const;
    int height() const;
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);
    void centre();

    // Minimized as the window system has it: asked for (by the game or by the
    // window manager) and taken off the screen. A request that is never granted
    // leaves the window counted as shown.
    bool minimized() const;
    // Asks the window system to minimize the window; it may ignore the request.
    void minimize();
    void restore();
    // The window system's word on whether the window is on the screen: the
    // native window's expose events bring it. A test plays the window system
    // through it, since the headless platform keeps every window on screen.
    void windowSystemShows(bool onScreen);

    void show();
    void hide();
    bool shown() const;

    // Escape clicks this button, whichever control has the focus.
    void setCancelButton(Button* button);
    // Raised with the character code when a key reaches the window because none
    // of its controls can take the focus.
    void onKeyPress(std::function<void(int)> handler);
    // Raised when the player closes the window.
    void onUnload(std::function<void()> handler);

    // Lines drawn on the window in its scale, one pixel wide in the foreground
    // colour. They are kept and repainted whenever the window is uncovered.
    void line(QPointF from, QPointF to);
    void lineTo(QPointF to);
    QPointF currentPoint() const { return m_current; }
    int lineCount() const;

    // The screen's size in twips.
    static int screenWidth();
    static int screenHeight();

  private:
    friend class FormWidget;
    bool minimizeAsked() const;

    Scale m_scale;
    FormWidget* m_widget;
    QPointF m_current;
    bool m_offScreen = false;
};

} // namespace platform
