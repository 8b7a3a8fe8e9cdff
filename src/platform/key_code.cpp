// SPDX-License-Identifier: MIT
#include "platform/key_code.h"

#include <QKeyEvent>

namespace platform {

int keyCode(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    default:
        break;
    }
    const QString text = event.text();
    if (text.size() != 1)
        return 0;
    const int code = text.at(0).unicode();
    return code >= 1 && code <= 255 ? code : 0;
}

} // namespace platform
