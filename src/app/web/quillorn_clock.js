// SPDX-License-Identifier: MIT
// The page's clock while it is hidden: a worker's timers are not held back as a
// hidden page's are, so while the page says it is hidden, every few
// milliseconds the worker tells it to look at its timers.
'use strict';
let ticking = null;
onmessage = (event) => {
    if (event.data && ticking === null)
        ticking = setInterval(() => postMessage(0), 4);
    else if (!event.data && ticking !== null) {
        clearInterval(ticking);
        ticking = null;
    }
};
