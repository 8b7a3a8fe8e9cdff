// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace board::limits {

// What one request may be. The body is a submission at most: no route takes
// more, so a larger one is refused before it is read.
constexpr std::size_t kMaxHead = 16 * 1024; // request line and fields together
constexpr std::size_t kMaxFields = 100;
constexpr std::size_t kMaxBody = 8 * 1024;

} // namespace board::limits
