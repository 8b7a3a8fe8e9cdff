// SPDX-License-Identifier: MIT
// Run by the build: renders the pictures too costly to draw at start-up, at the
// common device pixel ratios, into the files the game ships as resources.
//   bake_art OUTPUT_DIR
#include "ui/pictures.h"
#include "ui/prerendered.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: bake_art OUTPUT_DIR\n", stderr);
        return 2;
    }
    // Text needs a font database, which needs an application; no screen is needed.
    if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int fakeArgc = 1;
    QGuiApplication app(fakeArgc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "bake_art: cannot create %s\n", argv[1]);
        return 1;
    }
    const struct {
        const char* name;
        platform::Picture picture;
    } baked[] = {
        {ui::prerendered::kBackground, ui::pictures::background()},
        {ui::prerendered::kTitle, ui::pictures::title()},
    };
    for (const auto& b : baked)
        for (qreal ratio : ui::prerendered::kRatios) {
            const QString name = QString::fromLatin1(b.name);
            const QString path = out + QLatin1Char('/') + ui::prerendered::fileName(name, ratio);
            if (!ui::prerendered::save(b.picture.render(ratio), path)) {
                std::fprintf(stderr, "bake_art: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    return 0;
}
