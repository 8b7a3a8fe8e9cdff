// SPDX-License-Identifier: MIT
// The baseline: the least a Qt Widgets program does to show one window with a
// button, and a second window when the button is clicked. Sized like the
// game's title and main windows.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QWidget second;
    second.setWindowTitle(QStringLiteral("Bare second"));
    second.resize(337, 182);

    QWidget first;
    first.setWindowTitle(QStringLiteral("Bare"));
    first.resize(407, 225);
    auto* begin = new QPushButton(QStringLiteral("Begin"), &first);
    begin->setObjectName(QStringLiteral("cmdBegin"));
    begin->setGeometry(168, 184, 65, 25);
    QObject::connect(begin, &QPushButton::clicked, &first, [&] {
        second.show();
        first.hide();
    });
    first.show();
    return QApplication::exec();
}
