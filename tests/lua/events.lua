-- `counter` is a native Counter; `seen` collects what the listeners saw.
seen = {}
local function a(v) seen[#seen + 1] = "a" .. v end
local function b(v) seen[#seen + 1] = "b" .. v end

counter.OnChanged:Add(a)
counter.OnChanged:Add(b)
counter.OnChanged:Add(a)
counter.Value = 1
assert(counter.OnChanged:Remove(a))  -- the most recent a
counter.Value = 2
assert(counter.OnChanged:Remove(function() end) == false)
expect_error("Test.Counter.OnChanged: an event is changed with :Add%(fn%) and :Remove%(fn%)",
             function() counter.OnChanged = a end)
expect_error("function expected, got number", function() counter.OnChanged:Add(5) end)

Test.Counter.OnMessage:Add(function(text) seen[#seen + 1] = text end)
Test.Counter.Broadcast("hello")
assert(table.concat(seen, " ") == "a1 b1 a1 a2 b2 hello", table.concat(seen, " "))
