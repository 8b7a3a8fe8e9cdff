// SPDX-License-Identifier: MIT
// What the program takes from the player's desktop: the locale must not change the
// date in the validation code, and a missing Arial stand-in must be noticed. Each
// case runs this program again as a child under its own environment, since Qt
// reads the locale and the fonts once per process.
#include "platform/font_check.h"
#include "platform/qt_runtime.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

const QString kChildDate = QStringLiteral("--child-date");
const QString kChildFont = QStringLiteral("--child-font");

// Runs this program as a child with the given variables set (and those named with
// an empty value removed); its standard output, split into lines.
QStringList runChild(const QString& mode, const QList<QPair<QString, QString>>& variables)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : variables) {
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {mode});
    if (!child.waitForFinished(30000) || child.exitCode() != 0) {
        qWarning() << "child failed:" << child.readAllStandardError();
        return {};
    }
    return QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
}

QString monthDayYear(QDate d)
{
    return QString::asprintf("%d/%d/%d", d.month(), d.day(), d.year());
}

QString fontConfig(const QTemporaryDir& dir, const QString& fontDir)
{
    const QString path = dir.filePath(QStringLiteral("fonts.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(
        QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                       "<fontconfig><dir>%1</dir><cachedir>%2</cachedir>"
                       // The system's rules, among them Arial's metric aliases.
                       "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>"
                       "</fontconfig>\n")
            .arg(fontDir, dir.filePath(QStringLiteral("cache")))
            .toUtf8());
    return path;
}

} // namespace

class TstEnvironment : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void dateIgnoresLocale_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("locale");
        for (const char* variable : {"LANG", "LC_ALL"})
            for (const char* locale : {"en_US", "en_GB", "de_DE", "ar_EG", "fa_IR"})
                QTest::addRow("%s=%s", variable, locale) << variable << locale;
    }
    void dateIgnoresLocale()
    {
        QFETCH(QString, variable);
        QFETCH(QString, locale);
        QList<QPair<QString, QString>> vars;
        for (const char* other : {"LANG", "LC_ALL", "LC_TIME", "LC_NUMERIC", "LANGUAGE"})
            vars.append({QString::fromLatin1(other), QString()});
        vars.append({variable, locale + QStringLiteral(".UTF-8")});

        const QDate before = QDate::currentDate();
        const QStringList out = runChild(kChildDate, vars);
        const QDate after = QDate::currentDate();
        QVERIFY(out.size() >= 2);
        // The child did run under that locale.
        QCOMPARE(out[0], locale);
        QVERIFY2(out[1] == monthDayYear(before) || out[1] == monthDayYear(after),
                 qPrintable(out[1]));
    }

    void arialStandIn_data()
    {
        QTest::addColumn<QString>("fontDir");
        QTest::addColumn<bool>("advice");
        // The test machine has fonts-liberation (scripts/setup.sh installs it).
        QTest::newRow("Liberation Sans") << "/usr/share/fonts/truetype/liberation" << false;
        QTest::newRow("DejaVu only") << "/usr/share/fonts/truetype/dejavu" << true;
        QTest::newRow("no fonts at all") << "" << true;
    }
    void arialStandIn()
    {
        QFETCH(QString, fontDir);
        QFETCH(bool, advice);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY2(fontDir.isEmpty() || QDir(fontDir).exists(), qPrintable(fontDir));
        const QString empty = dir.filePath(QStringLiteral("none"));
        QVERIFY(QDir().mkpath(empty));
        const QString config = fontConfig(dir, fontDir.isEmpty() ? empty : fontDir);
        QVERIFY(!config.isEmpty());
        const QStringList out = runChild(
            kChildFont, {{QStringLiteral("FONTCONFIG_FILE"), config},
                         {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}});
        QVERIFY(!out.isEmpty());
        QCOMPARE(out[0] != QLatin1String("fits"), advice);
    }
};

int main(int argc, char** argv)
{
    const QString mode = argc == 2 ? QString::fromLatin1(argv[1]) : QString();
    if (mode == kChildDate) {
        platform::QtRuntime runtime;
        std::printf("%s\n%s\n", qPrintable(QLocale::system().name()),
                    qPrintable(runtime.dateText()));
        return 0;
    }
    QGuiApplication app(argc, argv);
    if (mode == kChildFont) {
        const auto family = platform::arialStandInWithOtherMetrics();
        std::printf("%s\n", family ? qPrintable(QStringLiteral("other: ") + *family) : "fits");
        return 0;
    }
    TstEnvironment test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_environment.moc"
