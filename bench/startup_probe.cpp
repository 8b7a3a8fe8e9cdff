// SPDX-License-Identifier: MIT
// Preloaded into a Qt Widgets program (LD_PRELOAD) to time its start the same
// way for the game and for the bare window, without a line of either changed:
//   - title: from the launcher's clock reading before exec (QUILLORN_PROBE_T0,
//     CLOCK_MONOTONIC nanoseconds) to the end of the first window's first paint;
//   - begin: from a click on the button named cmdBegin, half a second after
//     the title was shown as a player's click would come, to the end of the
//     next window's first paint;
//   - peak RSS (VmHWM) at the title window, and after a game over: the probe
//     plays rounds by lighting the 128 bit and submitting until one is lost.
// Results go to file descriptor 3 as one line of key=value pairs; then the
// program ends at once. With QUILLORN_PROBE_STOP=title it ends at the title
// reading, so a profiler sees the start and nothing after it.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

qint64 nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

long peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

QAbstractButton* buttonIn(QWidget* window, const char* name)
{
    return window ? window->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
}

const auto kTitleShown = QEvent::Type(QEvent::User + 1);
const auto kMainShown = QEvent::Type(QEvent::User + 2);

class Probe final : public QObject {
  public:
    Probe(qint64 t0, bool stopAtTitle) : m_t0(t0), m_stopAtTitle(stopAtTitle) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        // The first paint of anything in a window: a window covered by a widget
        // of its own gets no paint event itself.
        QWidget* w = static_cast<QWidget*>(watched)->window();
        // Posted, so the reading comes after the whole window has been painted
        // and flushed, not at the start of its first paint event; ahead of
        // anything else posted meanwhile, which the player would not wait for.
        if (!m_title) {
            m_title = w;
            QCoreApplication::postEvent(this, new QEvent(kTitleShown), Qt::HighEventPriority);
        } else if (w != m_title && !m_main && m_clicked) {
            m_main = w;
            QCoreApplication::postEvent(this, new QEvent(kMainShown), Qt::HighEventPriority);
        }
        return false;
    }

    bool event(QEvent* event) override
    {
        if (event->type() == kTitleShown)
            titleShown();
        else if (event->type() == kMainShown)
            mainShown();
        else
            return QObject::event(event);
        return true;
    }

  private:
    void titleShown()
    {
        m_titleNs = nowNs() - m_t0;
        m_rssTitle = peakRssKb();
        if (m_stopAtTitle) return finish(nullptr);
        QTimer::singleShot(500, this, [this] { clickBegin(); });
    }

    void clickBegin()
    {
        QAbstractButton* begin = buttonIn(m_title, "cmdBegin");
        if (!begin) return finish("no-begin-button");
        m_clicked = nowNs();
        begin->click();
    }

    void mainShown()
    {
        m_beginNs = nowNs() - m_clicked;
        if (!buttonIn(m_main, "cmdStart")) {
            // The bare program has no game: its second window is its end state.
            m_rssOver = peakRssKb();
            return finish(nullptr);
        }
        playUntilLost();
    }

    void playUntilLost()
    {
        QAbstractButton* start = buttonIn(m_main, "cmdStart");
        QAbstractButton* bit = buttonIn(m_main, "cmdBlue128");
        QAbstractButton* submit = buttonIn(m_main, "cmdSubmit");
        QAbstractButton* again = buttonIn(m_main, "cmdPlayAgain");
        if (!start || !bit || !submit || !again) return finish("no-game-buttons");
        if (again->isEnabled()) {
            // Lost: let the grown window paint, then read the peak.
            QTimer::singleShot(300, this, [this] {
                m_rssOver = peakRssKb();
                finish(nullptr);
            });
            return;
        }
        if (++m_rounds > 50) return finish("never-lost");
        start->click();
        bit->click();
        submit->click();
        QTimer::singleShot(20, this, [this] { playUntilLost(); });
    }

    void finish(const char* error)
    {
        char line[256];
        const int n = std::snprintf(
            line, sizeof line, "title_ns=%lld begin_ns=%lld rss_title_kb=%ld rss_over_kb=%ld%s%s\n",
            static_cast<long long>(m_titleNs), static_cast<long long>(m_beginNs), m_rssTitle,
            m_rssOver, error ? " error=" : "", error ? error : "");
        if (n > 0 && write(3, line, static_cast<size_t>(n)) < 0) std::fputs(line, stderr);
        std::fflush(nullptr);
        std::_Exit(error ? 3 : 0);
    }

    qint64 m_t0;
    bool m_stopAtTitle;
    QWidget* m_title = nullptr;
    QWidget* m_main = nullptr;
    qint64 m_clicked = 0;
    qint64 m_titleNs = -1, m_beginNs = -1;
    long m_rssTitle = -1, m_rssOver = -1;
    int m_rounds = 0;
};

void installProbe()
{
    const char* t0 = std::getenv("QUILLORN_PROBE_T0");
    if (!t0) return;
    const char* stop = std::getenv("QUILLORN_PROBE_STOP");
    auto* probe = new Probe(std::strtoll(t0, nullptr, 10), stop && std::strcmp(stop, "title") == 0);
    probe->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
