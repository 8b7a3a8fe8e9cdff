// SPDX-License-Identifier: MIT
// Every catalogue's texts laid out in their controls at 1x in the game's font:
// each must fit its place as well as the English text does (where the design's
// own text already reaches past its place, as far as that). A text that does not
// fit is to be shortened in its catalogue; the font stays as it is.
#include "game/main_game.h"
#include "game/personal_best.h"
#include "game/rules.h"
#include "scripted_runtime.h"
#include "ui/frm_graph.h"
#include "ui/frm_main.h"
#include "ui/frm_splash.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTranslator>

#include <map>
#include <memory>
#include <vector>

namespace {

// The languages the build makes catalogues for, from CMake's QUILLORN_LANGUAGES.
const QStringList kLanguages =
    QStringLiteral(QUILLORN_LANGUAGES).split(QLatin1Char(' '), Qt::SkipEmptyParts);

// Where a text goes and how much of it the place takes and holds, in pixels.
struct Laid {
    QString where;
    QString text;
    QSize size;
    QSize room;
};

// Room a button's face leaves its caption: the bevel and a little air each side.
constexpr int kButtonInset = 4;
// A text box's document margin, as Qt lays out its text inside the frame.
constexpr int kBoxInset = 4;

Laid layIn(const QString& where, QWidget* w, const QString& text)
{
    const QFontMetrics fm(w->font());
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QRect r = label->contentsRect();
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        return {where, text, fm.boundingRect(r, flags, text).size(), r.size()};
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        const QSize room = button->size() - QSize(2 * kButtonInset, 2);
        return {where, text, fm.boundingRect(text).size().boundedTo(QSize(INT_MAX, fm.height())),
                room};
    }
    if (auto* box = qobject_cast<QPlainTextEdit*>(w)) {
        const QRect r = box->contentsRect().adjusted(kBoxInset, kBoxInset, -kBoxInset, -kBoxInset);
        return {where, text, fm.boundingRect(r, Qt::TextWordWrap, text).size(), r.size()};
    }
    return {where, text, QSize(fm.horizontalAdvance(text), fm.height()), w->size()};
}

// The windows, built and loaded in whatever language is installed, and every
// text each of their labels, buttons and message box can show.
std::vector<Laid> everyText()
{
    testing::ScriptedRuntime rt;
    game::GameState state;
    ui::FrmMain main(state, rt);
    main.load();
    ui::FrmSplash splash(state, rt, main);
    ui::FrmGraph graph(state);
    graph.show();

    std::vector<Laid> laid;
    auto controls = [&](const char* window, QWidget* client) {
        int n = 0;
        for (QObject* child : client->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            QString text;
            if (auto* label = qobject_cast<QLabel*>(w))
                text = label->text();
            else if (auto* button = qobject_cast<QPushButton*>(w))
                text = button->text();
            else
                continue;
            ++n;
            const QString name = w->objectName().isEmpty()
                                     ? QStringLiteral("%1 control %2").arg(window).arg(n)
                                     : QStringLiteral("%1 %2").arg(window, w->objectName());
            if (!text.isEmpty()) laid.push_back(layIn(name, w, text));
        }
    };
    controls("frmMain", main.form().client());
    controls("frmSplash", splash.form().client());
    controls("frmGraph", graph.form()->client());

    game::MainControls& c = main.controls();
    game::MainGame& g = main.game();
    auto lay = [&](const char* where, platform::Control& control, const QString& text) {
        laid.push_back(layIn(QString::fromLatin1(where), control.widget(), text));
    };
    for (int score : {20, 40, 60, 80, 100}) {
        state.Score = score;
        game::ApplyDifficulty(g);
        lay("lblDifficulty", c.lblDifficulty, c.lblDifficulty.caption());
    }
    // Every delay up to the computer's first, 2 s.
    for (int interval = 1; interval <= 2000; ++interval)
        lay("lblDelay", c.lblDelay, game::rules::delayText(interval));
    lay("lblProjected", c.lblProjected, game::rules::projectedText(100.0));
    lay("lblProjected", c.lblProjected, game::rules::projectedText(0.1));
    // A won round takes at most the computer's eight ticks of two seconds.
    lay("lblSpeed", c.lblSpeed, game::rules::speedText(15.999f, 15.999));
    for (auto [score, total] : {std::pair{0, 0.0}, {1, 1.0}, {1, 2.5}, {3, 3.0}, {201, 3215.799}}) {
        lay("lblScore", c.lblScore, game::rules::summaryText(score, total));
        if (score > 0)
            lay("lblScore", c.lblScore,
                game::withNewPersonalBest(game::rules::summaryText(score, total)));
    }
    state.Score = 0;
    state.TotalTime = 0;
    game::BuildValidationCode(g);
    lay("txtValidationCode", c.txtValidationCode, c.txtValidationCode.text());
    for (int value = 128; value >= 1; value /= 2)
        lay("lblPressR", splash.lblPressR(),
            QCoreApplication::translate("frmSplash", "Enter desired key for: %1").arg(value));
    lay("lblPressR", splash.lblPressR(),
        QCoreApplication::translate("frmSplash", "Loading Quillorn..."));
    // The title's best: a first game lost at once, one round of a second, and
    // the widest numbers a game can leave.
    for (const game::PersonalBest& best :
         {game::PersonalBest{0, std::nullopt}, game::PersonalBest{1, 1.0},
          game::PersonalBest{2, 2.5}, game::PersonalBest{5, 1.25}, game::PersonalBest{201, 15.999},
          game::PersonalBest{1000000, 0.001}})
        lay("lblBest", splash.lblBest(), game::personalBestText(best));
    return laid;
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void everyCatalogueLoads_data();
    void everyCatalogueLoads();
    void textsFitTheirPlaces_data();
    void textsFitTheirPlaces();
    void focusBandLeavesTheLettersClear_data();
    void focusBandLeavesTheLettersClear();
};

void TestTranslations::everyCatalogueLoads_data()
{
    QTest::addColumn<QString>("language");
    QVERIFY(!kLanguages.isEmpty());
    for (const QString& language : kLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

// Each catalogue is in the program, and the locales of its language find it.
void TestTranslations::everyCatalogueLoads()
{
    QFETCH(QString, language);
    QTranslator translator;
    QVERIFY(translator.load(QLocale(language), QStringLiteral("quillorn"), QStringLiteral("_"),
                            QStringLiteral(":/i18n")));
    QVERIFY(!translator.isEmpty());
    QCOMPARE(translator.translate("frmGraph", "Graph").isEmpty(), false);
    // English and C have none: the texts stay as written.
    QTranslator none;
    QVERIFY(!none.load(QLocale(QStringLiteral("en_GB")), QStringLiteral("quillorn"),
                       QStringLiteral("_"), QStringLiteral(":/i18n")));
    QVERIFY(!none.load(QLocale::c(), QStringLiteral("quillorn"), QStringLiteral("_"),
                       QStringLiteral(":/i18n")));
}

void TestTranslations::textsFitTheirPlaces_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    for (const QString& language : kLanguages)
        QTest::newRow(qPrintable(language)) << language << language;
}

void TestTranslations::textsFitTheirPlaces()
{
    QFETCH(QString, language);
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale::c());
    const std::vector<Laid> english = everyText();
    // The design's own reach past each place.
    std::map<QString, QSize> allowed;
    for (const Laid& l : english) {
        QSize& a = allowed[l.where];
        a = a.expandedTo(l.room).expandedTo(l.size);
    }

    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/i18n/quillorn_%1.qm").arg(language)));
    QCoreApplication::installTranslator(&translator);
    QLocale::setDefault(QLocale(locale));
    const std::vector<Laid> translated = everyText();
    QLocale::setDefault(QLocale::c());
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(translated.size(), english.size());
    // The text that overshoots its place the most, one per place.
    std::map<QString, std::pair<int, QString>> worst;
    for (std::size_t i = 0; i < translated.size(); ++i) {
        const Laid& l = translated[i];
        const QSize a = allowed[l.where];
        const int over = std::max(l.size.width() - a.width(), l.size.height() - a.height());
        if (over > 0 && over > worst[l.where].first)
            worst[l.where] = {over,
                              QStringLiteral("%1: «%2» takes %3x%4 px, has %5x%6 (English: «%7»)")
                                  .arg(l.where, l.text)
                                  .arg(l.size.width())
                                  .arg(l.size.height())
                                  .arg(a.width())
                                  .arg(a.height())
                                  .arg(english[i].text)};
    }
    QStringList tooLong;
    for (const auto& [where, found] : worst)
        tooLong << found.second;
    if (!tooLong.isEmpty())
        QFAIL(qPrintable(QStringLiteral("%1 texts do not fit:\n  ").arg(tooLong.size()) +
                         tooLong.join(QStringLiteral("\n  "))));
}

void TestTranslations::focusBandLeavesTheLettersClear_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QString();
    for (const QString& language : kLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

// The focus band of a button lower than its caption and band together (Speed
// Graph) gives way to the letters: none of its blue lies over the caption's ink.
void TestTranslations::focusBandLeavesTheLettersClear()
{
    QFETCH(QString, language);
    QTranslator translator;
    if (!language.isEmpty()) {
        QVERIFY(translator.load(QStringLiteral(":/i18n/quillorn_%1.qm").arg(language)));
        QCoreApplication::installTranslator(&translator);
    }
    testing::ScriptedRuntime rt;
    game::GameState state;
    ui::FrmMain main(state, rt);
    main.load();
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(main.form().widget()));
    QWidget* button = main.cmdShowGraph().widget();
    const QImage plain = button->grab().toImage();
    main.cmdShowGraph().setFocus();
    QVERIFY(main.cmdShowGraph().hasFocus());
    const QImage focused = button->grab().toImage();
    QCoreApplication::removeTranslator(&translator);
    // The caption's ink: dark pixels inside the bevel of the unfocused face.
    QRect letters;
    for (int y = 2; y < plain.height() - 2; ++y)
        for (int x = 2; x < plain.width() - 2; ++x)
            if (qGray(plain.pixel(x, y)) < 110) letters |= QRect(x, y, 1, 1);
    QVERIFY(!letters.isEmpty());
    int band = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x) {
            if (focused.pixelColor(x, y) != QColor(0, 0, 255)) continue;
            ++band;
            QVERIFY2(!letters.contains(x, y),
                     qPrintable(QStringLiteral("the band at %1,%2 covers «%3» (ink %4,%5 %6x%7)")
                                    .arg(x)
                                    .arg(y)
                                    .arg(main.cmdShowGraph().caption())
                                    .arg(letters.x())
                                    .arg(letters.y())
                                    .arg(letters.width())
                                    .arg(letters.height())));
        }
    QVERIFY(band > 0);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
