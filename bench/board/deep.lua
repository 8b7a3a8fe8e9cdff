-- SPDX-License-Identifier: MIT
-- GET /scores.json at random depths of a table of TOTAL entries: by offset,
-- or (MODE=after) after a random cursor, which needs no entry of its own.
local total = tonumber(os.getenv("TOTAL"))
local after = os.getenv("MODE") == "after"

function init(args)
    math.randomseed(os.time() + tonumber(tostring({}):sub(8), 16) % 100000)
end

function request()
    if after then
        local cursor = string.format("%d-%d-%d", math.random(90, 186),
                                     math.random(400000, 500000), math.random(1, total))
        return wrk.format("GET", "/scores.json?limit=50&after=" .. cursor)
    end
    return wrk.format("GET", "/scores.json?limit=50&offset=" .. math.random(0, total - 50))
end
