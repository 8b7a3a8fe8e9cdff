-- SPDX-License-Identifier: MIT
-- POST /api/submit with a distinct code on every request: each wrk thread
-- reads its own share of the bodies in BODIES (one JSON body a line) and
-- counts the answers that say 201 Created.
local threads = {}
local counter = 0

function setup(thread)
    counter = counter + 1
    thread:set("id", counter)
    table.insert(threads, thread)
end

function init(args)
    local all = {}
    for line in io.lines(os.getenv("BODIES")) do
        table.insert(all, line)
    end
    local count = tonumber(os.getenv("THREADS"))
    bodies = {}
    for i = id, #all, count do
        table.insert(bodies, all[i])
    end
    next_body = 1
    accepted = 0
    refused = 0
end

function request()
    local body = bodies[next_body] or bodies[1]
    next_body = next_body + 1
    return wrk.format("POST", "/api/submit", {["Content-Type"] = "application/json"}, body)
end

function response(status, headers, body)
    if status == 201 then
        accepted = accepted + 1
    else
        refused = refused + 1
    end
end

function done(summary, latency, requests)
    local a, r = 0, 0
    for _, thread in ipairs(threads) do
        a = a + thread:get("accepted")
        r = r + thread:get("refused")
    end
    io.write(string.format("accepted %d refused %d seconds %.3f\n", a, r,
                           summary.duration / 1e6))
end
