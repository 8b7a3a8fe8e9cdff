// SPDX-License-Identifier: MIT
#include "ui/frm_splash.h"

#include "game/personal_best.h"
#include "game/rules.h"
#include "ui/frm_main.h"
#include "ui/pictures.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace ui {

using platform::Align;
using platform::Look;

// The window's texts in the player's language.
struct SplashTexts {
    Q_DECLARE_TR_FUNCTIONS(frmSplash)
};

namespace {

constexpr int kBeginOutOfView = 3760;
constexpr int kPromptTop = 2500;

// The default keys a s d f j k l ; for the bits 128 down to 1.
constexpr std::array<std::uint8_t, 8> kDefaultKeys = {97, 115, 100, 102, 106, 107, 108, 59};

QString promptFor(int entry)
{
    return SplashTexts::tr("Enter desired key for: %1").arg(game::rules::bitValue(entry));
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::InputMethod:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

// Runs an action once: as soon as the event loop is back from the window's
// first paint, or before the first input event reaches any object, whichever
// comes first. The toolkit may deliver input already queued behind the paint
// before anything posted meanwhile, so the posted call alone would not do.
// Closing a window is left out: it ends the program either way.
class AfterFirstPaint final : public QObject {
  public:
    AfterFirstPaint(QWidget* window, std::function<void()> action)
        : QObject(window), m_window(window), m_action(std::move(action))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (isInput(event->type())) {
            run();
        } else if (event->type() == QEvent::Paint && watched == m_window && !m_posted) {
            m_posted = true;
            QMetaObject::invokeMethod(
                this, [this] { run(); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    void run()
    {
        if (m_done) return;
        m_done = true;
        QCoreApplication::instance()->removeEventFilter(this);
        m_action();
        deleteLater();
    }

    QWidget* m_window;
    std::function<void()> m_action;
    bool m_posted = false;
    bool m_done = false;
};

} // namespace

FrmSplash::FrmSplash(game::GameState& state, platform::Runtime& runtime, MainWindow frmMain,
                     game::History* history)
    : m_state(state), m_runtime(runtime), m_frmMain(std::move(frmMain)), m_history(history),
      m_form(platform::Form::Scale::Twip)
{
    build();
}

FrmSplash::FrmSplash(game::GameState& state, platform::Runtime& runtime, FrmMain& frmMain,
                     game::History* history)
    : FrmSplash(
          state, runtime, [&frmMain]() -> FrmMain& { return frmMain; }, history)
{}

FrmSplash::~FrmSplash() = default;

void FrmSplash::build()
{
    // Its pictures and places are laid out for one size, which no window manager
    // may change, maximize box or not.
    m_form.setBorder(platform::Form::Border::FixedSingle, true, false);
    m_form.setClientSize(6105, 3375);
    m_form.setCaption(QStringLiteral("Quillorn"));
    m_form.setBackground(platform::kBlack);
    m_form.setIcon(pictures::icon());
    m_form.widget()->setObjectName(QStringLiteral("frmSplash"));

    const std::array<QPoint, 6> tiles = {QPoint(0, 0),    QPoint(3000, 3000), QPoint(6000, 3000),
                                         QPoint(0, 3000), QPoint(3000, 0),    QPoint(6000, 0)};
    for (int i = 0; i < 6; ++i) {
        m_imgBlueBack[i] = std::make_unique<platform::Image>(m_form);
        m_imgBlueBack[i]->setPlace(tiles[i].x(), tiles[i].y(), 3000, 3000);
    }
    m_imgBlueBack[0]->setPicture(pictures::background());

    m_image1 = std::make_unique<platform::Image>(m_form);
    m_image1->setPlace(120, 120, 5850, 1905);
    m_image1->setPicture(pictures::title());
    m_image1->setAccessibleName(QStringLiteral("Quillorn"));

    m_lblPressR = std::make_unique<platform::Label>(
        m_form, SplashTexts::tr("Press R to remap keys or click Begin to start the game."));
    m_lblPressR->setPlace(1680, 2280, 2655, 495);
    m_lblPressR->widget()->setObjectName(QStringLiteral("lblPressR"));
    m_lblPressR->applyLook(Look{.foreground = platform::kYellow,
                                .bold = true,
                                .align = Align::Center,
                                .wordWrap = true,
                                .toolTip = SplashTexts::tr("Change the keys to your liking")});
    m_lblDefault =
        std::make_unique<platform::Label>(m_form, SplashTexts::tr("Default keys are asdfjkl;"));
    m_lblDefault->setPlace(1920, 2040, 2175, 255);
    m_lblDefault->widget()->setObjectName(QStringLiteral("lblDefault"));
    m_lblDefault->applyLook(
        Look{.foreground = platform::kRed, .bold = true, .align = Align::Center, .wordWrap = true});

    // Under Begin, out of the way of the prompts; hidden until a game has been
    // kept, so a screen reader passes over it too.
    const QString best = m_history ? game::personalBestText(m_history->best()) : QString();
    m_lblBest = std::make_unique<platform::Label>(m_form, best);
    m_lblBest->setPlace(120, 3150, 5865, 225);
    m_lblBest->widget()->setObjectName(QStringLiteral("lblBest"));
    m_lblBest->applyLook(
        Look{.foreground = platform::kWhite, .bold = true, .align = Align::Center});
    m_lblBest->setVisible(!best.isEmpty());

    m_cmdBegin = std::make_unique<platform::Button>(m_form, SplashTexts::tr("Begin"));
    m_cmdBegin->setPlace(2520, 2760, 975, 375);
    m_cmdBegin->applyLook(Look{.toolTip = SplashTexts::tr("Click here for eternal torment")});
    m_cmdBegin->widget()->setObjectName(QStringLiteral("cmdBegin"));

    m_cmdBegin->onKeyPress([this](int code) { beginKeyPress(code); });
    m_cmdBegin->onClick([this] { begin(); });
    m_form.onKeyPress([this](int code) { formKeyPress(code); });
    m_form.onUnload([this] { m_runtime.endProgram(); });
}

void FrmSplash::load()
{
    if (m_loaded) return;
    m_loaded = true;
    for (int i = 0; i < 6; ++i)
        m_imgBlueBack[i]->setPicture(m_imgBlueBack[0]->picture());
    for (int k = 1; k <= 8; ++k)
        m_state.KeyMap[static_cast<std::size_t>(k)] = 0;
}

void FrmSplash::loadMainWindow()
{
    if (m_mainLoaded) return;
    m_mainLoaded = true;
    FrmMain& frmMain = m_frmMain();
    // The first touch of the main window loads it, and runs its load handler.
    for (int i = 0; i < 6; ++i)
        frmMain.imgBack(i).setPicture(m_imgBlueBack[0]->picture());
}

void FrmSplash::show()
{
    load();
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_form.centre();
        // While the player reads the title, the main window gets ready, so that
        // Begin only has to show it.
        new AfterFirstPaint(m_form.client(), [this] {
            loadMainWindow();
            m_frmMain().prepare();
        });
    }
    m_form.show();
    m_cmdBegin->setFocus();
}

void FrmSplash::beginKeyPress(int code)
{
    if (code != 114 && code != 82) return;
    m_cmdBegin->setTop(kBeginOutOfView);
    m_lblPressR->setTop(kPromptTop);
    // With Begin disabled nothing on the window can take the focus, so every
    // further key reaches the window's own key handler.
    m_cmdBegin->setEnabled(false);
    m_lblDefault->setVisible(false);
    m_lblPressR->setCaption(promptFor(1));
}

void FrmSplash::formKeyPress(int code)
{
    m_runtime.beep();
    auto& keys = m_state.KeyMap;
    int entry = 0;
    for (int k = 1; k <= 8 && entry == 0; ++k)
        if (keys[static_cast<std::size_t>(k)] == 0) entry = k;
    if (entry >= 1 && entry <= 7) {
        keys[static_cast<std::size_t>(entry)] = static_cast<std::uint8_t>(code);
        m_lblPressR->setCaption(promptFor(entry + 1));
    } else if (entry == 8) {
        m_lblPressR->setCaption(SplashTexts::tr("Loading Quillorn..."));
        m_runtime.pumpEvents();
        if (m_runtime.ended()) return;
        keys[8] = static_cast<std::uint8_t>(code);
        m_cmdBegin->setEnabled(true);
        begin();
    }
}

void FrmSplash::begin()
{
    m_lblPressR->setCaption(SplashTexts::tr("Loading Quillorn..."));
    m_cmdBegin->setVisible(false);
    m_lblPressR->setTop(kPromptTop);
    m_lblDefault->setVisible(false);
    m_runtime.pumpEvents();
    if (m_runtime.ended()) return;
    if (m_state.KeyMap[1] == 0)
        std::copy(kDefaultKeys.begin(), kDefaultKeys.end(), m_state.KeyMap.begin() + 1);
    loadMainWindow();
    m_frmMain().show();
    m_form.hide();
}

} // namespace ui
