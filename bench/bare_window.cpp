// SPDX-License-Identifier: MIT
// The baselines: the least a Qt Widgets program does to show a window the size
// of the game's title window, and then, on a click, a window the size of the
// game's main window with as many controls, of the same kinds, as it has.
//   bench_bare_window floor   the first window draws no text, so the font
//                             database never starts before it is shown
//   bench_bare_window text    the first window draws one line of text, which
//                             alone starts the font database and loads a font
// Like the game, the second window is built once the first has been painted.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// The game's main window, collapsed: what is in view, and what lies below it.
struct Kind {
    enum What { Picture, Button, TextButton, Label, LineBox, TextBox } what;
    int inView, outOfView;
};
// clang-format off
constexpr Kind kControls[] = {
    {Kind::Picture, 10, 6}, // background tiles, panels, ball, values; picture holders
    {Kind::Button, 16, 0},  // the bits: faces without text
    {Kind::TextButton, 2, 5}, {Kind::Label, 7, 7}, {Kind::LineBox, 0, 2}, {Kind::TextBox, 0, 1},
};
// clang-format on

QWidget* control(Kind::What what, QWidget* parent, int n)
{
    const QString text = QStringLiteral("Text %1").arg(n);
    switch (what) {
    case Kind::Picture: {
        auto* w = new QWidget(parent);
        w->setAutoFillBackground(true);
        return w;
    }
    case Kind::Button: return new QPushButton(parent);
    case Kind::TextButton: return new QPushButton(text, parent);
    case Kind::Label: return new QLabel(text, parent);
    case Kind::LineBox: return new QLineEdit(text, parent);
    case Kind::TextBox: return new QPlainTextEdit(text, parent);
    }
    return nullptr;
}

std::unique_ptr<QWidget> secondWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Bare second"));
    window->resize(337, 182);
    int n = 0;
    for (const Kind& k : kControls)
        for (int i = 0; i < k.inView + k.outOfView; ++i, ++n) {
            QWidget* w = control(k.what, window.get(), n);
            // Ten columns of 33 x 24 in view; the rest below the window's edge.
            const int row = i < k.inView ? n % 70 / 10 : 8 + n % 5;
            w->setGeometry(n % 10 * 33, row * 26, 33, 24);
        }
    return window;
}

// Builds the second window after the first window's first paint.
class AfterFirstPaint final : public QObject {
  public:
    explicit AfterFirstPaint(std::function<void()> action) : m_action(std::move(action)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(this, m_action, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    std::function<void()> m_action;
};

} // namespace

int main(int argc, char** argv)
{
    const bool text = argc > 1 && std::strcmp(argv[1], "text") == 0;
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    std::unique_ptr<QWidget> second;
    QWidget first;
    first.setWindowTitle(QStringLiteral("Bare"));
    first.resize(407, 225);
    if (text)
        (new QLabel(QStringLiteral("Press R to remap keys or click Begin."), &first))
            ->setGeometry(20, 150, 367, 20);
    // The probe clicks the button by its name; without text it draws no glyph.
    auto* begin = new QPushButton(&first);
    begin->setObjectName(QStringLiteral("cmdBegin"));
    begin->setGeometry(168, 184, 65, 25);
    QObject::connect(begin, &QPushButton::clicked, &first, [&] {
        second->show();
        first.hide();
    });
    AfterFirstPaint build([&] { second = secondWindow(); });
    first.installEventFilter(&build);
    first.show();
    return QApplication::exec();
}
