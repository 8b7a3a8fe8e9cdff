// SPDX-License-Identifier: MIT
#include "app/translation.h"

#include <QGuiApplication>
#include <QLocale>
#include <QTranslator>

namespace app {

void installTranslation(QCoreApplication& application)
{
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(), QStringLiteral("quillorn"), QStringLiteral("_"),
                         QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

} // namespace app
