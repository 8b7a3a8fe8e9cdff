// SPDX-License-Identifier: MIT
// Starts the game in the page: loads the program's script and wasm (the names
// the page gives, which carry their hash), hands Qt the element its windows
// are drawn in, keeps the page as a player expects it (the board's own
// addresses, a link to send the code, a question before a game is left, a
// viewport the windows fit in) and shows the end page when the game ends. A
// file of its own, so the page's security policy can refuse every inline
// script.
'use strict';

(function () {
    const files = document.currentScript.dataset;
    const screen = document.getElementById('screen');
    const status = document.getElementById('status');
    const ended = document.getElementById('ended');
    const send = document.getElementById('send');
    let playing = false;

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
        const worker = new Worker(files.clock || 'quillorn_clock.js');
        worker.onmessage = () => module._quillorn_raise_due_ticks();
        const follow = () => worker.postMessage(document.visibilityState === 'hidden');
        document.addEventListener('visibilitychange', follow);
        follow();
    }

    // The page served by the board knows it (the board marks it): the
    // addresses the game shows are then the board's own, at this origin.
    const board = document.querySelector('meta[name="quillorn-board"]') ? location.origin : '';

    // The windows' size in CSS pixels, as the game last asked for it: on a
    // phone the layout viewport is widened until the largest window fits
    // whole, and the browser scales the page down to the screen.
    let needed = [0, 0];
    const viewport = document.querySelector('meta[name="viewport"]');
    function fit() {
        const v = window.visualViewport;
        const width = v ? v.width * v.scale : innerWidth;
        const height = v ? v.height * v.scale : innerHeight;
        const scale = Math.min(1, width / needed[0], height / needed[1]);
        const content = scale >= 1 ? 'width=device-width, initial-scale=1'
            : 'width=' + Math.ceil(width / scale) + ', initial-scale=' + scale.toFixed(4);
        if (viewport.content !== content)
            viewport.content = content;
    }

    // Qt takes the device pixel ratio times the page's scale as the windows'
    // ratio, so a page the browser scales down (above) would have them painted
    // at a ratio below 1, where Qt 6.4 leaves holes and stale patches in them.
    // Told the ratio divided by a scale below 1, Qt paints at the device's own
    // ratio, as on a desktop, and the browser scales the picture down.
    const deviceRatio = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
        Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
    if (deviceRatio && deviceRatio.get && deviceRatio.configurable !== false) {
        Object.defineProperty(window, 'devicePixelRatio', {
            configurable: true,
            enumerable: deviceRatio.enumerable,
            get: () => {
                const ratio = deviceRatio.get.call(window);
                const v = window.visualViewport;
                return v && v.scale < 1 ? ratio / v.scale : ratio;
            },
        });
    }

    // The screen reader's copy of the windows (platform/web_reader.cpp): the
    // canvas's own content, which a browser hands to readers and does not
    // draw. The canvas keeps the keyboard and names the focused control.
    const reader = document.getElementById('reader');
    const mirrored = new Map();
    const tags = {window: 'section', group: 'div', button: 'button', line: 'p', text: 'p', picture: 'p'};
    function press(id) {
        if (window.quillorn)
            window.quillorn._quillorn_reader_press(id);
    }
    function element(node) {
        const tag = tags[node.kind] || 'div';
        let el = mirrored.get(node.id);
        if (el && el.tagName.toLowerCase() === tag)
            return el;
        el = document.createElement(tag);
        el.id = 'quillorn-' + node.id;
        if (tag === 'button') {
            el.type = 'button';
            el.tabIndex = -1;
            el.addEventListener('click', () => press(node.id));
        }
        mirrored.set(node.id, el);
        return el;
    }
    function show(parent, nodes, seen) {
        nodes.forEach((node, index) => {
            const el = element(node);
            seen.add(node.id);
            const set = (name, value) => value === undefined || value === null || value === false
                ? el.removeAttribute(name) : el.setAttribute(name, value);
            set('data-rect', node.rect ? node.rect.join(' ') : null);
            if (node.kind === 'window' || node.kind === 'group') {
                set('aria-label', node.name || null);
                show(el, node.children || [], seen);
            } else {
                const text = node.kind === 'text' && node.name ? node.name + ': ' + node.value : node.name;
                if (el.textContent !== text)
                    el.textContent = text;
                set('aria-pressed', 'pressed' in node ? String(node.pressed) : null);
                set('aria-disabled', node.disabled ? 'true' : null);
                set('aria-live', node.kind === 'line' ? 'polite' : null);
                set('aria-description', node.description || null);
            }
            if (parent.children[index] !== el)
                parent.insertBefore(el, parent.children[index] || null);
        });
    }
    function mirror(text) {
        const canvas = screen.querySelector('canvas');
        if (!canvas)
            return;
        if (reader.parentNode !== canvas) {
            canvas.appendChild(reader);
            reader.hidden = false;
            canvas.setAttribute('role', 'application');
            canvas.setAttribute('aria-label', 'Quillorn');
        }
        const tree = JSON.parse(text);
        const seen = new Set();
        show(reader, tree.windows, seen);
        for (const [id, el] of mirrored)
            if (!seen.has(id)) {
                el.remove();
                mirrored.delete(id);
            }
        if (tree.focus !== undefined && mirrored.has(tree.focus))
            canvas.setAttribute('aria-activedescendant', 'quillorn-' + tree.focus);
        else
            canvas.removeAttribute('aria-activedescendant');
        document.title = tree.title || 'Quillorn';
    }

    function start() {
        const config = {
            qtContainerElements: [screen],
            locateFile: (path, prefix) => path.endsWith('.wasm') && files.wasm ? files.wasm : prefix + path,
            print: (text) => console.log(text),
            printErr: (text) => console.warn(text),
            onAbort: (what) => fail(String(what)),
            setStatus: (text) => {
                if (text.startsWith('Running'))
                    status.hidden = true;
            },
            quillornBoard: board,
            quillornPlaying: (now) => {
                playing = now;
                if (now)
                    send.hidden = true;
            },
            quillornCode: (code) => {
                if (!board)
                    return;
                document.getElementById('send-link').href = board + '/submit?code=' + encodeURIComponent(code);
                send.hidden = false;
            },
            quillornFit: (width, height) => {
                needed = [width, height];
                fit();
            },
            quillornMirror: mirror,
            quillornEnded: () => {
                playing = false;
                document.title = 'Quillorn';
                screen.hidden = true;
                status.hidden = true;
                send.hidden = true;
                ended.hidden = false;
                document.getElementById('again').focus();
            },
        };
        // eslint-disable-next-line no-undef
        createQtAppInstance(config).then((module) => {
            status.hidden = true;
            keepTimeWhileHidden(module);
            window.quillorn = module;
            keepOffline();
        }, (error) => fail(String(error)));
    }

    // Between Start and the game over, leaving the page throws the game away.
    window.addEventListener('beforeunload', (event) => {
        if (!playing)
            return;
        event.preventDefault();
        event.returnValue = '';
    });
    window.addEventListener('resize', fit);
    if (window.visualViewport)
        window.visualViewport.addEventListener('resize', fit);
    document.getElementById('again').addEventListener('click', () => location.reload());
    if (typeof WebAssembly !== 'object') {
        fail('this browser has no WebAssembly.');
        return;
    }
    status.textContent = 'Loading Quillorn...';
    // The wasm comes while the program's script does, and only where it can run.
    if (files.wasm) {
        const early = document.createElement('link');
        early.rel = 'preload';
        early.as = 'fetch';
        early.type = 'application/wasm';
        early.crossOrigin = 'anonymous';
        early.href = files.wasm;
        document.head.appendChild(early);
    }
    // The program the page names; a page without names (an older one) loads
    // the program named after the page.
    const page = location.pathname.split('/').pop();
    const program = document.createElement('script');
    program.src = files.program ||
        (/^[a-z_]+\.html$/.test(page) ? page.replace(/\.html$/, '.js') : 'quillorn.js');
    program.onload = start;
    program.onerror = () => fail(program.src + ' did not load.');
    document.head.appendChild(program);
    // The offline copy is made once the game runs: its worker's first fetches
    // would otherwise share the first visit's network and processor with the
    // game's start (a tenth of a second to the title, measured).
    function keepOffline() {
        if (!files.offline || !('serviceWorker' in navigator))
            return;
        setTimeout(() => navigator.serviceWorker.register(files.offline).catch(
            (error) => console.warn('no offline copy: ' + error)), 1000);
    }
})();
