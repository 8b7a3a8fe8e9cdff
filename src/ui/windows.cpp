// SPDX-License-Identifier: MIT
#include "ui/windows.h"

namespace ui {

// Hands the title window a callback into frmMain(), so the main window is built at the first call
// and not here; the callback holds this, so the object must stay at its address.
Windows::Windows(game::GameState& state, platform::Runtime& runtime, game::History* history)
    : m_state(state), m_runtime(runtime), m_history(history), m_frmGraph(state),
      m_frmSplash(
          state, runtime, [this]() -> FrmMain& { return frmMain(); }, history)
{}

void Windows::start()
{
    m_frmSplash.load();
    m_frmSplash.show();
}

FrmMain& Windows::frmMain()
{
    if (!m_frmMain) {
        m_frmMain.emplace(m_state, m_runtime, m_history);
        m_frmMain->onShowGraph([this] { m_frmGraph.show(); });
        m_frmGraph.ownedBy(m_frmMain->form());
    }
    return *m_frmMain;
}

} // namespace ui
