// SPDX-License-Identifier: MIT
// The page's clock while it is hidden: a worker's timers are not held back as a
// hidden page's are, so every few milliseconds it tells the page to look at its
// timers.
'use strict';
setInterval(() => postMessage(0), 4);
