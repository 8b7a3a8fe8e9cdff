// SPDX-License-Identifier: MIT
// Keeps the game for a visit without the network: the files whose names carry
// their hash, which never change, come from the cache; the page and its
// loader are asked for first and come from the cache only when the network
// fails, so a new release is picked up on the first visit that reaches it and
// the files of the old one are let go.
'use strict';
const STORE = 'quillorn';
const KEPT = ['./', 'quillorn_page.js', 'quillorn.webmanifest'];
const HASHED = /(^|\/)[a-z_0-9-]+\.[0-9a-f]{8,}\.[a-z]+$/;

// The hashed names a page holds.
function namesIn(text) {
    return Array.from(new Set(text.match(/[a-z_0-9-]+\.[0-9a-f]{8,}\.[a-z]+/g) || []));
}

// After the page came from the network: the files it names, and no others.
async function keep(page) {
    const store = await caches.open(STORE);
    const names = namesIn(await page.clone().text());
    await store.put('./', page);
    const wanted = new Set(names.map((n) => new URL(n, registration.scope).href));
    await Promise.all(names.map(async (n) => {
        if (!(await store.match(n, {ignoreVary: true}))) await store.add(n);
    }));
    for (const request of await store.keys())
        if (HASHED.test(new URL(request.url).pathname) && !wanted.has(request.url))
            await store.delete(request);
}

self.addEventListener('install', (event) => {
    event.waitUntil((async () => {
        const store = await caches.open(STORE);
        await store.addAll(KEPT.slice(1));
        await keep(await fetch('./', {cache: 'no-cache'}));
        await self.skipWaiting();
    })());
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== 'GET' || url.origin !== location.origin ||
        !url.href.startsWith(registration.scope))
        return;
    if (HASHED.test(url.pathname)) {
        event.respondWith((async () => {
            const store = await caches.open(STORE);
            const kept = await store.match(request, {ignoreVary: true});
            if (kept) return kept;
            const fresh = await fetch(request);
            if (fresh.ok) await store.put(request, fresh.clone());
            return fresh;
        })());
        return;
    }
    const page = request.mode === 'navigate' || url.href === registration.scope ||
        url.pathname.endsWith('/quillorn.html');
    event.respondWith((async () => {
        const store = await caches.open(STORE);
        try {
            const fresh = await fetch(request);
            if (fresh.ok) {
                if (page) event.waitUntil(keep(fresh.clone()));
                else await store.put(request, fresh.clone());
            }
            return fresh;
        } catch (offline) {
            const kept = await store.match(page ? './' : request, {ignoreVary: true});
            if (kept) return kept;
            throw offline;
        }
    })());
});
