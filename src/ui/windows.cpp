// SPDX-License-Identifier: MIT
#include "ui/windows.h"

#include <QFontDatabase>
#include <QStringList>

namespace ui {

// The font database takes a third of the start, most of it reading the font
// configuration. It fills on a second core while the title window is built and
// mapped; the first text laid out waits for it, never reads it half-made.
Windows::Windows(game::GameState& state, platform::Runtime& runtime)
    : m_fonts([] { QFontDatabase::families(); }), m_state(state), m_runtime(runtime),
      m_frmGraph(state), m_frmSplash(state, runtime, [this]() -> FrmMain& { return frmMain(); })
{
}

Windows::~Windows()
{
    if (m_fonts.joinable()) m_fonts.join();
}

void Windows::start()
{
    m_frmSplash.load();
    m_frmSplash.show();
}

FrmMain& Windows::frmMain()
{
    if (!m_frmMain) {
        m_frmMain.emplace(m_state, m_runtime);
        m_frmMain->onShowGraph([this] { m_frmGraph.show(); });
    }
    return *m_frmMain;
}

} // namespace ui
