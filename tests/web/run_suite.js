// SPDX-License-Identifier: MIT
// Runs one suite built for WebAssembly under node: Qt links every program as a
// module factory, which this calls with the suite's arguments, handing on the
// suite's exit status.
//   node --no-experimental-fetch run_suite.js SUITE.js [ARGS...]
'use strict';
const path = require('path');

const [suite, ...args] = process.argv.slice(2);
const create = require(path.resolve(suite));
create({
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    quit: (status) => process.exit(status),
    onAbort: (what) => {
        console.error(`${path.basename(suite)}: aborted: ${what}`);
        process.exit(134);
    },
}).catch((error) => {
    console.error(`${path.basename(suite)}: ${error}`);
    process.exit(1);
});
