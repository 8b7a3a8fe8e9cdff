// SPDX-License-Identifier: MIT
#include "app/translation.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

namespace {

// Qt's own texts (a message box's button, a text box's menu) in the game's
// language, where the system has Qt's catalogue for it (Debian:
// qt6-translations-l10n); never in another language than the game's.
void installQtTranslation(QCoreApplication& application, const QString& language)
{
    auto* qt = new QTranslator(&application);
    if (qt->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}

} // namespace

void installTranslation(QCoreApplication& application)
{
    auto* game = new QTranslator(&application);
    if (game->load(QLocale(), QStringLiteral("quillorn"), QStringLiteral("_"),
                   QStringLiteral(":/i18n"))) {
        QCoreApplication::installTranslator(game);
        installQtTranslation(application, game->language());
    } else {
        delete game;
    }
    // A right-to-left catalogue would turn the windows round; the bits read
    // 128 ... 1 from the left in every language.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

} // namespace app
