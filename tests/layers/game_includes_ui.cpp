// SPDX-License-Identifier: MIT
// Must not build: game/ sits below ui/.
#include "ui/frm_main.h"
