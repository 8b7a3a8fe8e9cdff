// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace platform {

// The windows are laid out for Arial's metrics: with a font of other widths and
// line heights the texts overflow their places. Returns the family that stands in
// for Arial when it is not metric-compatible with it (an empty name when there is
// no font at all), or nothing when it is. Needs the application object; costs one
// font match, which the windows reuse.
std::optional<QString> arialStandInWithOtherMetrics();

} // namespace platform
