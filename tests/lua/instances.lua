-- `counter` is a native Counter holding 5, owned by the test.
local Counter = Test.Counter

assert(counter.Value == 5)
counter.Value = 7
assert(counter.Value == 7)
assert(counter:Add() == 8 and counter:Add(2) == 10)
assert(counter:Describe() == "Counter(10)" and counter:Describe("n=") == "n=10")
local found, position = counter:Find(9)
assert(found == true and position == 3)
found, position = counter:Find(7)
assert(found == false and position == 0)
assert(counter:Twice() == 20)

counter.Color = Test.Color.Blue
assert(counter.Color == Test.Color.Blue)
counter.Label = "main"
assert(counter.Label == "main")
assert(math.type(counter.Id) == "integer" and counter.Id > 0)
expect_error("Test.Counter.Id: is read%-only", function() counter.Id = 1 end)
expect_error("Test.Counter has no member 'Nope'", function() counter.Nope = 1 end)
expect_error("Test.Counter.Add is a method and cannot be assigned", function() counter.Add = 1 end)
assert(counter.Nope == nil)
expect_error("Test.Counter.Add: bad self", counter.Add, 5)
expect_error("Test.Counter.Value: bad value %(integer expected, got string%)", function() counter.Value = "x" end)

-- One userdata per object: identity holds.
local child = counter:Child()
assert(child == counter:Child() and child ~= counter)
assert(child.Value == 11)
assert(Counter.ValueOf(counter) == 10)
assert(Counter.IsNull(nil) and not Counter.IsNull(counter))
expect_error("Test.Counter.ValueOf: bad argument #1 %(Test.Counter expected, got nil", Counter.ValueOf, nil)
expect_error("bad argument #1 %(Test.Counter expected, got table%)", Counter.ValueOf, {})

-- Constructors by count.
assert(Counter.New(3).Value == 3 and Counter.New().Value == 0)

-- A derived class has its own and its base's members, and converts to its base.
local special = Test.Special.Counter.New(4)
assert(special:Bonus() == 40 and special:Add(1) == 5 and special.Value == 5)
assert(Counter.ValueOf(special) == 5)
assert(tostring(special):find("^Test.Special.Counter: "))
expect_error("Test.Special.Counter.Bonus: bad self", special.Bonus, counter)

-- Script functions as native callbacks.
assert(counter:Apply(function(x) return x * 3 end) == 30)
assert(counter:Apply(nil) == -1)

-- The user value: fields the class does not have live in it.
native.setuservalue(counter, setmetatable({greeting = "hi"}, {__index = {inherited = "yes"}}))
assert(counter.greeting == "hi" and counter.inherited == "yes")
counter.extra = 1
assert(native.getuservalue(counter).extra == 1)
assert(counter.Value == 10)  -- class members come first
assert(native.isalive(counter) and not native.isalive({}) and not native.isalive(nil))
