// SPDX-License-Identifier: MIT
// Starts the game in the page: loads the program's script, hands Qt the element
// its windows are drawn in, and shows the end page when the game ends. A file of
// its own, so the page's security policy can refuse every inline script.
'use strict';

(function () {
    const screen = document.getElementById('screen');
    const status = document.getElementById('status');
    const ended = document.getElementById('ended');

    function fail(text) {
        status.textContent = 'Quillorn could not start: ' + text;
        status.hidden = false;
    }

    // Browsers hold a hidden page's timers back to about once a second; a
    // worker's messages still come on time, and each asks the game's timers for
    // the ticks that have fallen due, so the computer keeps real time. The
    // worker is made at once and idles while the page shows: made only when the
    // page hides, its start would come a few ticks late.
    function keepTimeWhileHidden(module) {
        const worker = new Worker('quillorn_clock.js');
        worker.onmessage = () => module._quillorn_raise_due_ticks();
        const follow = () => worker.postMessage(document.visibilityState === 'hidden');
        document.addEventListener('visibilitychange', follow);
        follow();
    }

    function start() {
        const config = {
            qtContainerElements: [screen],
            print: (text) => console.log(text),
            printErr: (text) => console.warn(text),
            onAbort: (what) => fail(String(what)),
            setStatus: (text) => {
                if (text.startsWith('Running'))
                    status.hidden = true;
            },
            quillornEnded: () => {
                screen.hidden = true;
                status.hidden = true;
                ended.hidden = false;
                document.getElementById('again').focus();
            },
        };
        // eslint-disable-next-line no-undef
        createQtAppInstance(config).then((module) => {
            status.hidden = true;
            keepTimeWhileHidden(module);
            window.quillorn = module;
        }, (error) => fail(String(error)));
    }

    document.getElementById('again').addEventListener('click', () => location.reload());
    if (typeof WebAssembly !== 'object') {
        fail('this browser has no WebAssembly.');
        return;
    }
    // The program this page's name gives (the benchmark's page is a copy), the
    // game where the name is the folder's.
    const page = location.pathname.split('/').pop();
    const program = document.createElement('script');
    program.src = /^[a-z_]+\.html$/.test(page) ? page.replace(/\.html$/, '.js') : 'quillorn.js';
    program.onload = start;
    program.onerror = () => fail(program.src + ' did not load.');
    document.head.appendChild(program);
})();
