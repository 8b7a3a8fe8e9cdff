// SPDX-License-Identifier: MIT
// Must not build: the code's rules know no toolkit.
#include "platform/text.h"
