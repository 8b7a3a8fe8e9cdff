// SPDX-License-Identifier: MIT
#pragma once

#include "game/game_state.h"
#include "platform/form.h"

#include <QLineF>

#include <memory>
#include <vector>

class QObject;

namespace ui {

// The load handler's drawing in twips, in the order it is drawn: the grid lines of
// rounds 0 to 100, the right edge, a zero-length line at round 0's time, and the
// polyline through the won rounds. y is computed in single precision, x is whole.
std::vector<QLineF> graphDrawing(const game::GameState& state);

// frmGraph: the seconds taken per won round. It is loaded and drawn by the first
// show(); while open, show() only brings it to the front. Closing discards it, so
// the next show() loads it afresh with the data of that moment.
class FrmGraph {
  public:
    explicit FrmGraph(const game::GameState& state);
    FrmGraph(const FrmGraph&) = delete;
    FrmGraph& operator=(const FrmGraph&) = delete;
    ~FrmGraph();

    void show();
    // The window the graph belongs to: raised with it, beside it in the taskbar.
    void ownedBy(const platform::Form& owner) { m_owner = &owner; }
    bool loaded() const { return m_window != nullptr; }
    // The loaded window, or nullptr.
    platform::Form* form();

  private:
    struct Window;
    void load();
    void unload(const Window* window);

    const game::GameState& m_state;
    const platform::Form* m_owner = nullptr;
    std::unique_ptr<Window> m_window;
    // Closed windows wait here until their close event has returned.
    std::vector<std::unique_ptr<Window>> m_closed;
    // Receives the deferred discards; destroyed first, so none runs after us.
    std::unique_ptr<QObject> m_discarder;
};

} // namespace ui
