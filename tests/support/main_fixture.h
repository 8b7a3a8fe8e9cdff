// SPDX-License-Identifier: MIT
#pragma once

#include "game/game_state.h"
#include "scripted_runtime.h"
#include "platform/text.h"
#include "ui/frm_main.h"

#include <QTest>
#include <QWidget>

#include <cmath>

namespace testing {

// A loaded, shown main window over a scripted runtime.
struct MainFixture {
    ScriptedRuntime rt;
    game::GameState state;
    ui::FrmMain frm{state, rt};

    MainFixture()
    {
        frm.load();
        frm.show();
        QWidget* window = frm.form().widget();
        if (!QTest::qWaitForWindowExposed(window)) qWarning("main window not exposed");
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window)) qWarning("main window not active");
    }

    game::MainControls& c() { return frm.controls(); }
    game::MainGame& g() { return frm.game(); }

    // The random draw that makes Start choose this goal.
    static float drawFor(int goal) { return float((goal - 1 + 0.5) / 255.0); }

    void startRound(int goal, float clock = 1000.0f)
    {
        rt.draws.push_back(drawFor(goal));
        rt.clock.push_back(clock); // midnight guard
        rt.clock.push_back(clock); // RoundStart
        c().cmdStart.click();
    }

    // Lights the blue bits of value by mouse, from an all-dark row.
    void lightBits(int value)
    {
        for (int k = 0; k < 8; ++k)
            if (value & (128 >> k)) QTest::mouseClick(c().cmdBlue[k]->widget(), Qt::LeftButton);
    }

    void submitAt(float clock)
    {
        rt.clock.push_back(clock);
        c().cmdSubmit.click();
    }

    bool blueLit(int k) { return c().cmdBlue[k]->picture() == c().imgBlue1.picture(); }
    bool redLit(int k) { return c().cmdRed[k]->picture() == c().imgRed1.picture(); }
    int litValue(const std::array<platform::Button*, 8>& row, const platform::Picture& lit)
    {
        int sum = 0;
        for (int k = 0; k < 8; ++k)
            if (row[k]->picture() == lit) sum += 128 >> k;
        return sum;
    }
};

} // namespace testing
