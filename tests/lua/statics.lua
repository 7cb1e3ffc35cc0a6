local Counter, Color = Test.Counter, Test.Color

-- Overloads by count and by Lua type; the integer subtype survives the trip.
local sum = Counter.Sum(1, 2)
assert(sum == 3 and math.type(sum) == "integer")
assert(Counter.Sum(1.5, 2) == 3.5 and math.type(Counter.Sum(1.5, 2)) == "float")
assert(Counter.Sum(1, 2, 3) == 6)
assert(Counter.Sum(math.maxinteger - 1, 1) == math.maxinteger)
assert(Counter.Kind(7) == "integer" and Counter.Kind("7") == "string" and Counter.Kind(true) == "boolean")
expect_error("Test.Counter.Kind: no overload takes %(number%)", Counter.Kind, 1.5)
-- Called from a Lua function, the error carries the caller's position.
expect_error("statics.lua:%d+: Test.Counter.Sum: no overload takes %(string, string%)",
             function() return Counter.Sum("a", "b") end)

-- Defaults: missing and nil arguments take them.
assert(Counter.Join({"a", "b", "c"}) == "a,b,c")
assert(Counter.Join({"a", "b"}, "-") == "a-b")
assert(Counter.Join({"a", "b"}, nil) == "a,b")
expect_error("Test.Counter.Join: bad argument #1 %(table expected, got string%)", Counter.Join, "abc")
expect_error("Test.Counter.Join: bad argument #1 %(string expected, got number%)", Counter.Join, {1})
expect_error("takes 1 to 2 argument%(s%), got 0", Counter.Join)
expect_error("takes 1 to 2 argument%(s%), got 3", Counter.Join, {}, ",", "extra")

-- Out values come after the result.
local ok, value = Counter.TryParse("42")
assert(ok == true and value == 42)
ok, value = Counter.TryParse("4x")
assert(ok == false)

-- Arrays, maps and byte strings.
local tally = Counter.Tally({"a", "b", "a"})
assert(tally.a == 2 and tally.b == 1)
assert(Counter.Reverse("ab\0c") == "c\0ba")
expect_error("string expected, got number", Counter.Reverse, 5)

-- Static fields and properties.
assert(Counter.Motto == "count")
Counter.Motto = "tally"
assert(Counter.Motto == "tally")
expect_error("Test.Counter.Motto: bad value %(string expected, got number%)", function() Counter.Motto = 5 end)
assert(Counter.Limit == 100)
expect_error("Test.Counter.Limit: is read%-only", function() Counter.Limit = 1 end)
expect_error("Test.Counter.Created: is read%-only", function() Counter.Created = 1 end)
assert(Counter.Created >= 0)
Counter.ScriptAdded = 1  -- class tables take the scripts' own fields
assert(Counter.ScriptAdded == 1)

-- Enumerations by name.
assert(Color.Red == 1 and Color.Green == 2 and Color.Blue == 4)
