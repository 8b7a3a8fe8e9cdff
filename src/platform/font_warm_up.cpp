// SPDX-License-Identifier: MIT
#include "platform/font_warm_up.h"

#include <QFontDatabase>
#include <QStringList>

#ifdef QUILLORN_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace platform {

// Reads the font configuration on a second thread, announces it, then sleeps until
// applicationReady() or the destructor decides whether Qt's database is filled too.
FontWarmUp::FontWarmUp() : m_thread(&FontWarmUp::run, this) {}

FontWarmUp::~FontWarmUp()
{
    release(false);
    m_thread.join();
}

void FontWarmUp::applicationReady()
{
    release(true);
}

void FontWarmUp::waitForConfiguration()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_configRead; });
}

void FontWarmUp::release(bool fill)
{
    {
        const std::lock_guard lock(m_mutex);
        // The first decision stands: after applicationReady() the destructor's false changes
        // nothing, and its join waits for the fill.
        if (m_decided) return;
        m_decided = true;
        m_fill = fill;
    }
    m_changed.notify_all();
}

void FontWarmUp::run()
{
#ifdef QUILLORN_HAVE_FONTCONFIG
    // Qt's own FcInit() later finds the configuration loaded and returns.
    FcInit();
#endif
    std::unique_lock lock(m_mutex);
    m_configRead = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_decided; });
    if (!m_fill) return;
    // The fill runs unlocked, so waitForConfiguration() and release() need not wait for it.
    lock.unlock();
    QFontDatabase::families();
}

} // namespace platform
