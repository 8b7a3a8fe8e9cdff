// SPDX-License-Identifier: MIT
#pragma once

namespace platform {

// Registers the fonts a build carries in its resources (under :/bundled-fonts, only
// where the system has none, as in a browser) and lets them stand in for Arial,
// whose metrics the windows are laid out for. Elsewhere does nothing. Needs the
// application object.
void addBundledFonts();

} // namespace platform
