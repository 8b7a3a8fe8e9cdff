// SPDX-License-Identifier: MIT
// The state folder of a page (platform/state_file.cpp) in the browser's own
// storage: IndexedDB, mounted over the folder and read into it before main()
// runs, so the title window finds the history the last visit left; each write
// copies the folder back. Linked into the program with --pre-js.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    var folder = '/home/web_user/.local/state';
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('quillorn-state');
    FS.syncfs(true, function (error) {
        // A browser that keeps nothing (private windows of some) still plays.
        if (error) console.warn('quillorn: the state folder cannot be read: ' + error);
        removeRunDependency('quillorn-state');
    });
});
