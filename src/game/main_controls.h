// SPDX-License-Identifier: MIT
#pragma once

#include "platform/button.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/notice.h"
#include "platform/text_box.h"
#include "platform/timer.h"

#include <array>

namespace game {

// The controls of the main window that the rules drive, by their names. The
// window builds them; the rules only read and set them. Bit rows are in
// position order: index 0 is the bit worth 128, index 7 the bit worth 1.
struct MainControls {
    platform::Form& frmMain;
    std::array<platform::Button*, 8> cmdRed;
    std::array<platform::Button*, 8> cmdBlue;
    platform::Image& imgRed0;
    platform::Image& imgRed1;
    platform::Image& imgBlue0;
    platform::Image& imgBlue1;
    platform::Image& imgRedBall;
    platform::Image& imgBitValues;
    platform::Label& lblRedTotal;
    platform::Label& lblBlueTotal;
    platform::Label& lblGoal;
    platform::Label& lblDifficulty;
    platform::Label& lblDelay;
    platform::Label& lblProjected;
    platform::Label& lblSpeed;
    platform::Label& lblScore;
    platform::TextBox& txtValidationCode;
    platform::TextBox& txtWWW;
    platform::TextBox& txtEmail;
    platform::Button& cmdStart;
    platform::Button& cmdSubmit;
    platform::Button& cmdExit;
    platform::Button& cmdPlayAgain;
    platform::Button& cmdBeep;
    platform::Timer& timer1;
    // What a screen reader is told as it happens (game/heard.h).
    platform::Notice& reader;
};

} // namespace game
