// SPDX-License-Identifier: MIT
#include "ui/frm_main.h"

#include "game/heard.h"
#include "platform/web_page.h"
#include "scoring/validation_code.h"
#include "ui/config.h"
#include "ui/pictures.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>

namespace ui {

using platform::Align;
using platform::Look;
using platform::kBlack;
using platform::kBlue;
using platform::kRed;
using platform::kWhite;
using platform::kYellow;

// The window's texts in the player's language.
struct MainTexts {
    // Gives the struct a static tr() that looks texts up in the context "frmMain". The
    // QT_TRANSLATE_NOOP marks in the tables below name the same context; a different name in
    // either place would leave those texts untranslated.
    Q_DECLARE_TR_FUNCTIONS(frmMain)
};

namespace {

// Positions and sizes are in units of 15 to the pixel: the ball's 390 is 26 pixels, twice
// kBallRadius.
struct Place {
    int left, top, width, height;
};

// The bit columns, from the bit worth 128 to the bit worth 1.
constexpr std::array<int, 8> kBitLefts = {120, 600, 1080, 1560, 2040, 2520, 3000, 3480};
constexpr int kRedRowTop = 120;
constexpr int kBlueRowTop = 1200;
// 15 more than the 480 between two columns, so neighbours overlap by one pixel: the first button
// ends at 120 + 495 = 615, while the second starts at 600.
constexpr int kBitWidth = 495;
constexpr int kBitHeight = 585;

const Look kBitLook{.points = 20.25, .bold = true};

// The strip of bit values: a column every 32 pixels, the first centred 9.5 in.
constexpr int kValuePitch = 32;
constexpr double kFirstValueCentre = 9.5;
constexpr int kBallRadius = 13;

// One table row per label. The pointer to member lets a single loop create the control and store
// it in the right field; the rows themselves have to stand inside a member function, because the
// fields they name are private.
struct LabelRow {
    std::unique_ptr<platform::Label> FrmMain::*member;
    Place place;
    Look look;
    // The source text, not yet translated: the loop passes it through MainTexts::tr() when it
    // makes the label.
    const char* caption;
};

struct ImageRow {
    std::unique_ptr<platform::Image> FrmMain::*member;
    Place place;
    // A function instead of a picture, so the row stays plain data and the picture is fetched only
    // when its control is made.
    platform::Picture (*picture)();
    // Source text for the translation, or nullptr for no tool tip.
    const char* toolTip;
    // What a screen reader calls it; the unnamed ones are decoration.
    const char* name;
};

struct ButtonRow {
    std::unique_ptr<platform::Button> FrmMain::*member;
    Place place;
    Look look;
    const char* caption;
    // The state before the first game; later changes go through the references in MainControls.
    bool enabled;
    bool tabStop;
};

} // namespace

// The order of the steps matters: the controls have to exist before m_controls can refer to them,
// m_controls before the game is given it, and the game before wire() captures it. A null history
// is passed on as it is.
FrmMain::FrmMain(game::GameState& state, platform::Runtime& runtime, game::History* history)
    : m_state(state), m_runtime(runtime), m_form(platform::Form::Scale::Pixel)
{
    build();
    // Borrows the controls, which stay owned by the unique_ptr fields. Replacing one of those
    // objects later would leave the entry here dangling. In both rows index 0 is the bit worth 128
    // and index 7 the bit worth 1.
    m_controls = std::make_unique<game::MainControls>(game::MainControls{
        .frmMain = m_form,
        .cmdRed = {m_cmdRed[0].get(), m_cmdRed[1].get(), m_cmdRed[2].get(), m_cmdRed[3].get(),
                   m_cmdRed[4].get(), m_cmdRed[5].get(), m_cmdRed[6].get(), m_cmdRed[7].get()},
        .cmdBlue = {m_cmdBlue[0].get(), m_cmdBlue[1].get(), m_cmdBlue[2].get(), m_cmdBlue[3].get(),
                    m_cmdBlue[4].get(), m_cmdBlue[5].get(), m_cmdBlue[6].get(), m_cmdBlue[7].get()},
        .imgRed0 = *m_imgRed0,
        .imgRed1 = *m_imgRed1,
        .imgBlue0 = *m_imgBlue0,
        .imgBlue1 = *m_imgBlue1,
        .imgRedBall = *m_imgRedBall,
        .imgBitValues = *m_imgBitValues,
        .lblRedTotal = *m_lblRedTotal,
        .lblBlueTotal = *m_lblBlueTotal,
        .lblGoal = *m_lblGoal,
        .lblDifficulty = *m_lblDifficulty,
        .lblDelay = *m_lblDelay,
        .lblProjected = *m_lblProjected,
        .lblSpeed = *m_lblSpeed,
        .lblScore = *m_lblScore,
        .txtValidationCode = *m_txtValidationCode,
        .txtWWW = *m_txtWWW,
        .txtEmail = *m_txtEmail,
        .cmdStart = *m_cmdStart,
        .cmdSubmit = *m_cmdSubmit,
        .cmdExit = *m_cmdExit,
        .cmdPlayAgain = *m_cmdPlayAgain,
        .cmdBeep = *m_cmdBeep,
        .timer1 = *m_timer1,
        .reader = *m_reader,
    });
    // Starts with the configured addresses, which stay in force unless the page supplies its own
    // pair just below.
    m_game = std::make_unique<game::MainGame>(game::MainGame{
        .state = m_state,
        .controls = *m_controls,
        .runtime = m_runtime,
        .scoreboardAddress = QString::fromUtf8(ui::config::kScoreboardAddress),
        .submitAddress = QString::fromUtf8(ui::config::kSubmitAddress),
        .history = history,
    });
    // A page the board serves names the board it came from.
    if (const auto board = platform::page::boardAddresses()) {
        // Both addresses are replaced together, so scores are not read from one board and
        // submitted to another.
        m_game->scoreboardAddress = board->scoreboard;
        m_game->submitAddress = board->submit;
    }
    wire();
}

// Members are destroyed in reverse order of declaration: the game and its table of references
// first, then the controls they refer to, and the form after all the controls placed on it.
FrmMain::~FrmMain() = default;

// Made bottom to top: the background first, then pictures, labels, and
// buttons and text boxes over everything.
void FrmMain::build()
{
    buildWindow();
    buildPictures();
    buildLabels();
    // Has to follow buildPictures(), because each bit button copies its first picture from the
    // holders m_imgRedB and m_imgBlueB.
    buildBitRows();
    buildButtons();
    buildTextBoxes();
    // Needs all the controls of the steps above, since it raises them and links them by pointer.
    arrange();
    m_timer1 = std::make_unique<platform::Timer>(m_runtime);
    m_reader = std::make_unique<platform::Notice>(m_form);
}

void FrmMain::buildWindow()
{
    // 337 by 393 pixels. Whatever is placed at a left of 5055 or more, or a top of 5895 or more,
    // is outside this area.
    m_form.setClientSize(5055, 5895);
    m_form.setBorder(platform::Form::Border::FixedSingle, true, false);
    m_form.setBackground(kBlack);
    m_form.setIcon(pictures::icon());
    m_form.widget()->setObjectName(QStringLiteral("frmMain"));
    // The first four tiles cover 6000 by 6000, which is more than the client area; the last two
    // start at 6000, below its lower edge. No picture is set here: the splash window supplies it
    // through imgBack().
    const std::array<QPoint, 6> tiles = {QPoint(0, 0),       QPoint(3000, 0), QPoint(0, 3000),
                                         QPoint(3000, 3000), QPoint(0, 6000), QPoint(3000, 6000)};
    for (int i = 0; i < 6; ++i) {
        m_imgBack[i] = std::make_unique<platform::Image>(m_form);
        m_imgBack[i]->setPlace(tiles[i].x(), tiles[i].y(), 3000, 3000);
        m_imgBack[i]->widget()->setObjectName(QStringLiteral("imgBack%1").arg(i));
    }
}

void FrmMain::buildPictures()
{
    // clang-format off
    const ImageRow images[] = {
        // The panels only frame the sums, which speak for themselves.
        {&FrmMain::m_image8, {4080, 120, 840, 570}, pictures::redPanel, nullptr, nullptr},
        {&FrmMain::m_image7, {4080, 1200, 840, 570}, pictures::bluePanel, nullptr, nullptr},
        {&FrmMain::m_imgRedBall, {180, 765, 390, 390}, pictures::redBall, nullptr, nullptr},
        {&FrmMain::m_imgBitValues, {225, 870, 3540, 150}, pictures::bitValues,
         QT_TRANSLATE_NOOP("frmMain", "Values for each bit"),
         QT_TRANSLATE_NOOP("frmMain", "Bit values: 128, 64, 32, 16, 8, 4, 2, 1")},
        // Picture holders, out of view to the right of the window.
        {&FrmMain::m_imgRed0, {6240, 240, 405, 480}, pictures::redBit0, nullptr, nullptr},
        {&FrmMain::m_imgRed1, {6720, 240, 405, 480}, pictures::redBit1, nullptr, nullptr},
        {&FrmMain::m_imgBlue0, {7230, 240, 405, 480}, pictures::blueBit0, nullptr, nullptr},
        {&FrmMain::m_imgBlue1, {7710, 255, 405, 480}, pictures::blueBit1, nullptr, nullptr},
        {&FrmMain::m_imgRedB, {6240, 840, 405, 480}, pictures::redPlain, nullptr, nullptr},
        {&FrmMain::m_imgBlueB, {7230, 855, 405, 480}, pictures::bluePlain, nullptr, nullptr},
    };
    // clang-format on
    for (const ImageRow& row : images) {
        // A reference to the field itself, so the assignment below fills the member and not a
        // copy.
        auto& image = this->*row.member;
        image = std::make_unique<platform::Image>(m_form);
        image->setPlace(row.place.left, row.place.top, row.place.width, row.place.height);
        image->setPicture(row.picture());
        if (row.toolTip) image->applyLook(Look{.toolTip = MainTexts::tr(row.toolTip)});
        if (row.name) image->setAccessibleName(MainTexts::tr(row.name));
    }
    // The ball stands over the column of the bit the computer decides next.
    m_imgRedBall->nameBy([ball = m_imgRedBall.get(), strip = m_imgBitValues.get()] {
        // Takes the ball's centre relative to the first column's centre and rounds to the nearest
        // column. At the starting place the ball's left is 12 pixels and the strip's 15, so (12 +
        // 13 - 15 - 9.5) / 32 = 0.02 gives column 0, bit 128. With the ball 96 pixels further
        // right, 96.5 / 32 = 3.02 gives column 3, bit 16. The bounds keep a ball beside the strip
        // on a real bit and the shift within 0 to 7.
        const int column =
            qBound(0,
                   qRound((ball->left() + kBallRadius - strip->left() - kFirstValueCentre) /
                          double(kValuePitch)),
                   7);
        return MainTexts::tr("Computer's ball, at bit %1").arg(128 >> column);
    });
}

void FrmMain::buildLabels()
{
    // The looks shared by several labels. What differs in one row is added through with().
    const Look sum{.foreground = kYellow,
                   .points = 14.25,
                   .bold = true,
                   .align = Align::Center,
                   .opaque = true};
    const Look status{.foreground = kWhite, .align = Align::Center};
    const Look end{.foreground = kYellow, .align = Align::Center, .wordWrap = true};
    // Takes the look by value, so a change made for one row does not reach the shared look or the
    // other rows.
    auto with = [](Look look, auto change) {
        change(look);
        return look;
    };
    // clang-format off
    const LabelRow labels[] = {
        {&FrmMain::m_lblRedTotal, {4185, 240, 615, 285},
         with(sum, [](Look& l) { l.background = kRed; l.toolTip = MainTexts::tr("The sum of the computer's clicks"); }),
         "128"},
        {&FrmMain::m_lblGoal, {4080, 795, 795, 375},
         Look{.foreground = kWhite, .points = 14.25, .bold = true, .align = Align::Center,
              .toolTip = MainTexts::tr("The Goal")},
         "0"},
        {&FrmMain::m_lblBlueTotal, {4185, 1320, 615, 285},
         with(sum, [](Look& l) { l.background = kBlue; l.toolTip = MainTexts::tr("The sum of your clicks"); }),
         "128"},
        {&FrmMain::m_lblDifficulty, {1080, 1920, 2895, 255},
         Look{.foreground = kRed, .align = Align::Center, .toolTip = MainTexts::tr("Current difficulty")},
         "Difficulty: Normal"},
        {&FrmMain::m_lblDelay, {1080, 2160, 2865, 255},
         with(status, [](Look& l) { l.toolTip = MainTexts::tr("Computer speed per bit"); }),
         "Delay: 2 seconds"},
        {&FrmMain::m_lblProjected, {120, 2400, 2295, 255},
         Look{.foreground = kWhite, .align = Align::Left,
              .toolTip = MainTexts::tr("How far you are expected to get with your current SPR")},
         "Projected Score: < 121"},
        {&FrmMain::m_lblSpeed, {2520, 2400, 2295, 255},
         Look{.foreground = kWhite, .align = Align::Right, .toolTip = MainTexts::tr("Your seconds per round")},
         "Last: n/a , SPR: n/a"},
        {&FrmMain::m_lblScore, {120, 2760, 4815, 375},
         Look{.foreground = kYellow, .align = Align::Left, .wordWrap = true}, ""},
        {&FrmMain::m_label1, {120, 3240, 4815, 255}, Look{.foreground = kYellow, .align = Align::Center},
         QT_TRANSLATE_NOOP("frmMain", "(Highlight ENTIRE Validation Code, then press Control-C to copy.)")},
        {&FrmMain::m_lblValidationCode, {120, 3480, 4815, 255},
         Look{.foreground = kYellow, .bold = true, .align = Align::Center}, QT_TRANSLATE_NOOP("frmMain", "Validation Code:")},
        {&FrmMain::m_lblSubmit1, {120, 4560, 495, 255}, end, QT_TRANSLATE_NOOP("frmMain", "Check")},
        {&FrmMain::m_label3, {4410, 4560, 525, 255}, end, QT_TRANSLATE_NOOP("frmMain", "to see")},
        {&FrmMain::m_label2, {120, 4830, 4845, 255}, end,
         QT_TRANSLATE_NOOP("frmMain", "if you qualify to be listed in the top 50, then copy your Validation")},
        {&FrmMain::m_label4, {360, 5085, 1995, 255}, end, QT_TRANSLATE_NOOP("frmMain", "Code above and send it to:")},
    };
    // clang-format on
    for (const LabelRow& row : labels) {
        // Tool tips were already translated while the table was built; only the captions still
        // have to be looked up here.
        auto& label = this->*row.member;
        label = std::make_unique<platform::Label>(m_form, MainTexts::tr(row.caption));
        label->setPlace(row.place.left, row.place.top, row.place.width, row.place.height);
        label->applyLook(row.look);
    }
}

// The computer's red row over the player's blue one, a column per bit.
void FrmMain::buildBitRows()
{
    // Index k stands for the bit worth 128 >> k, so k = 0 is 128 and k = 7 is 1. Object names
    // follow the value and not the index: cmdRed128 to cmdRed1.
    for (int k = 0; k < 8; ++k) {
        m_cmdRed[k] = std::make_unique<platform::Button>(m_form);
        m_cmdRed[k]->setPlace(kBitLefts[k], kRedRowTop, kBitWidth, kBitHeight);
        m_cmdRed[k]->applyLook(kBitLook);
        m_cmdRed[k]->setPictureFace(kRed);
        // Keeps the sixteen bit buttons out of the Tab order, which arrange() lays through the
        // other buttons and the text boxes.
        m_cmdRed[k]->setTabStop(false);
        m_cmdRed[k]->setPicture(m_imgRedB->picture());
        m_cmdRed[k]->widget()->setObjectName(QStringLiteral("cmdRed%1").arg(128 >> k));
        m_cmdBlue[k] = std::make_unique<platform::Button>(m_form);
        m_cmdBlue[k]->setPlace(kBitLefts[k], kBlueRowTop, kBitWidth, kBitHeight);
        m_cmdBlue[k]->applyLook(kBitLook);
        m_cmdBlue[k]->setPictureFace(kBlue);
        m_cmdBlue[k]->setTabStop(false);
        m_cmdBlue[k]->setPicture(m_imgBlueB->picture());
        m_cmdBlue[k]->widget()->setObjectName(QStringLiteral("cmdBlue%1").arg(128 >> k));
        // A face shows no text: the screen reader hears whose bit it is and its
        // value; lit is its checked state.
        m_cmdRed[k]->setAccessibleName(game::heard::bitName(true, 128 >> k));
        m_cmdBlue[k]->setAccessibleName(game::heard::bitName(false, 128 >> k));
        // Lit is not kept in a flag but read from the picture: a button counts as checked exactly
        // while it shows the picture held in m_imgRed1. Code that lights a bit has to use that
        // holder's picture, or the screen reader will not hear it as checked.
        m_cmdRed[k]->checkedBy(
            [b = m_cmdRed[k].get(), this] { return b->picture() == m_imgRed1->picture(); });
        m_cmdBlue[k]->checkedBy(
            [b = m_cmdBlue[k].get(), this] { return b->picture() == m_imgBlue1->picture(); });
    }
}

// Sets the buttons up as they stand before the first game: Start, Speed Graph and Minimize can be
// used, the rest are disabled.
void FrmMain::buildButtons()
{
    const Look button{};
    // clang-format off
    const ButtonRow buttons[] = {
        {&FrmMain::m_cmdStart, {135, 1920, 975, 375}, button, QT_TRANSLATE_NOOP("frmMain", "Start"), true, true},
        {&FrmMain::m_cmdSubmit, {3960, 1920, 975, 375}, button, QT_TRANSLATE_NOOP("frmMain", "Submit"), false, true},
        {&FrmMain::m_cmdExit, {120, 5400, 1095, 375}, button, QT_TRANSLATE_NOOP("frmMain", "Exit"), false, true},
        {&FrmMain::m_cmdShowGraph, {1920, 5460, 1215, 255}, button, QT_TRANSLATE_NOOP("frmMain", "Speed Graph"), true, true},
        {&FrmMain::m_cmdPlayAgain, {3840, 5415, 1095, 375}, button, QT_TRANSLATE_NOOP("frmMain", "Play Again"), false, true},
        // Below the expanded area, reached only from the keyboard.
        {&FrmMain::m_cmdMinimize, {3840, 6480, 1095, 375}, button, QT_TRANSLATE_NOOP("frmMain", "Minimize"), true, false},
        {&FrmMain::m_cmdBeep, {3840, 7035, 1095, 360}, button, QT_TRANSLATE_NOOP("frmMain", "Beep"), false, false},
    };
    // clang-format on
    for (const ButtonRow& row : buttons) {
        auto& b = this->*row.member;
        b = std::make_unique<platform::Button>(m_form, MainTexts::tr(row.caption));
        b->setPlace(row.place.left, row.place.top, row.place.width, row.place.height);
        b->applyLook(row.look);
        b->setEnabled(row.enabled);
        b->setTabStop(row.tabStop);
        // Built from the untranslated caption, so the name is the same in each language: "Play
        // Again" becomes cmdPlayAgain. It follows the caption and not the field, so m_cmdShowGraph
        // is named cmdSpeedGraph, and rewording a caption renames the widget.
        b->widget()->setObjectName(
            QString::fromUtf8(row.caption).remove(QLatin1Char(' ')).prepend(QStringLiteral("cmd")));
    }
    // Done after the loop, since the button does not exist before it.
    m_form.setCancelButton(m_cmdMinimize.get());
}

void FrmMain::buildTextBoxes()
{
    const Look box{.foreground = kRed, .background = kBlack};
    m_txtValidationCode = std::make_unique<platform::TextBox>(m_form, true);
    m_txtValidationCode->setPlace(135, 3705, 4755, 750);
    m_txtValidationCode->applyLook(box);
    m_txtWWW = std::make_unique<platform::TextBox>(m_form, false);
    m_txtWWW->setPlace(645, 4530, 3705, 285);
    m_txtWWW->applyLook(Look{.foreground = kRed, .background = kBlack, .align = Align::Center});
    m_txtEmail = std::make_unique<platform::TextBox>(m_form, false);
    m_txtEmail->setPlace(2430, 5070, 2415, 285);
    m_txtEmail->applyLook(Look{.foreground = kRed, .background = kBlack, .align = Align::Center});
    // All three start disabled and empty of any text from here; the game reaches them through
    // MainControls.
    for (auto* t : {m_txtValidationCode.get(), m_txtWWW.get(), m_txtEmail.get()})
        t->setEnabled(false);
    m_txtValidationCode->setAccessibleName(MainTexts::tr("Validation code"));
    m_txtWWW->setAccessibleName(MainTexts::tr("Scoreboard address"));
    m_txtEmail->setAccessibleName(MainTexts::tr("Address to send the validation code to"));
    m_txtValidationCode->widget()->setObjectName(QStringLiteral("txtValidationCode"));
    m_txtWWW->widget()->setObjectName(QStringLiteral("txtWWW"));
    m_txtEmail->widget()->setObjectName(QStringLiteral("txtEmail"));
}

// Stacking where pictures overlap, and the order Tab takes.
void FrmMain::arrange()
{
    // Each raise() puts a control above everything raised before it, so the order of these calls
    // is the final stacking: strip, sums, red row, blue row.
    m_imgBitValues->raise();
    m_lblRedTotal->raise();
    m_lblBlueTotal->raise();
    // Raised from left to right, so in the one-pixel overlap each button covers the edge of its
    // left neighbour.
    for (auto& b : m_cmdRed)
        b->raise();
    for (auto& b : m_cmdBlue)
        b->raise();

    // Tab follows the screen, top to bottom and left to right; Beep, where the
    // end of a game puts the focus, comes just before the end-of-game area, so
    // the first Tab from it reaches the validation code.
    const platform::Control* order[] = {
        m_cmdStart.get(),     m_cmdSubmit.get(),  m_cmdBeep.get(), m_txtValidationCode.get(),
        m_txtWWW.get(),       m_txtEmail.get(),   m_cmdExit.get(), m_cmdShowGraph.get(),
        m_cmdPlayAgain.get(), m_cmdMinimize.get()};
    // Each call places the second widget right after the first, so the pairs have to be linked
    // from front to back: Start to Submit, then Submit to Beep, and so on.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1]->widget(), order[i]->widget());
}

void FrmMain::wire()
{
    // The handlers keep this reference, so m_game must go on pointing to the same object for as
    // long as they can run.
    game::MainGame& g = *m_game;
    m_form.onUnload([this] { m_runtime.endProgram(); });
    m_cmdBeep->onClick([this] { m_runtime.beep(); });
    m_cmdExit->onClick([this] { m_runtime.endProgram(); });
    m_cmdMinimize->onClick([this] { m_form.minimize(); });
    // Clearing m_started matters once Play Again is disabled: tellPage() would otherwise take the
    // wait before the next Start for a running game.
    m_cmdPlayAgain->onClick([this, &g] {
        game::PlayAgain(g);
        m_started = false;
        tellPage();
    });
    // The handler is looked up at the click, so onShowGraph() may be called after construction.
    // Until then the button does nothing; calling an empty std::function would throw.
    m_cmdShowGraph->onClick([this] {
        if (m_showGraph) m_showGraph();
    });
    // The game acts first and tellPage() comes last, here and in the handlers below, because
    // tellPage() reads the state the game has left in the controls.
    m_cmdStart->onClick([this, &g] {
        game::Start(g);
        m_started = true;
        tellPage();
    });
    m_cmdSubmit->onClick([this, &g] {
        game::Submit(g);
        tellPage();
    });
    m_cmdSubmit->onKeyPress([this, &g](int code) {
        game::SubmitKeyPress(g, code);
        tellPage();
    });
    // The game counts the bits from 1, so the button for 128 at index 0 toggles bit 1 and the
    // button for 1 toggles bit 8. These handlers do not call tellPage(); a change is passed on by
    // the next handler that does.
    for (int k = 0; k < 8; ++k)
        m_cmdBlue[k]->onClick([&g, k] { game::ToggleBit(g, k + 1); });
    m_timer1->onTick([this, &g] {
        game::ComputerTick(g);
        tellPage();
    });
}

// Safe to call after any event, as it speaks only on a change. Over one game: Start makes playing
// true and the page is told; when Play Again becomes enabled, playing turns false and the page is
// told again; pressing Play Again leaves it false, so nothing is sent.
void FrmMain::tellPage()
{
    // An enabled Play Again button is the sign that a game has ended; there is no separate flag
    // for it.
    const bool over = m_cmdPlayAgain->enabled();
    const bool playing = m_started && !over;
    if (playing != m_pagePlaying) {
        m_pagePlaying = playing;
        platform::page::setPlaying(playing);
        // Being inside the change test, this offers the code once per game, at the moment it ends.
        // A score below kMinScore gets no offer, though the page still learns that play has
        // stopped.
        if (over && m_state.Score >= scoring::kMinScore)
            platform::page::offerCode(m_txtValidationCode->text());
    }
}

void FrmMain::load()
{
    if (m_loaded) return;
    // Set before the load handler runs, so a call that comes back here from within it, through
    // show() or imgBack(), returns at once instead of loading again.
    m_loaded = true;
    game::LoadMain(*m_game);
}

void FrmMain::show()
{
    load();
    // Has to be asked before m_form.show(). Only the first showing puts the focus on Start; a
    // later one leaves it where the player had it.
    const bool first = !m_form.shown();
    m_form.show();
    if (first) m_cmdStart->setFocus();
}

void FrmMain::prepare()
{
    QWidget* window = m_form.widget();
    // Nothing to gain when the window is already on screen, and an unloaded one would be painted
    // without what the load handler sets.
    if (!m_loaded || window->isVisible()) return;
    // The native window too: made now, Begin only has to map it.
    window->winId();
    // The picture needs the screen's real pixels: 200 by 100 at a ratio of 1.5 takes 300 by 150.
    // Setting the ratio on it makes the window draw at that scale, as it will on screen; without
    // it the painting would be done at scale 1 and fill only a corner.
    const qreal ratio = window->devicePixelRatioF();
    QPixmap scratch(window->size() * ratio);
    scratch.setDevicePixelRatio(ratio);
    // The result is dropped on return; only the work done while painting is wanted.
    window->render(&scratch);
}

// The index has to be 0 to 5, as the array access does not check it. The load handler has run by
// the time the caller gets the tile, so a picture set on it comes after that handler's work. The
// tile stays owned by this window.
platform::Image& FrmMain::imgBack(int index)
{
    load();
    return *m_imgBack[static_cast<std::size_t>(index)];
}

} // namespace ui
