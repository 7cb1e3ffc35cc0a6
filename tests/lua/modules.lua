local json = require "rapidjson"

local encodings = {
  {{1, 2, 3}, nil, "[1,2,3]"},
  {{}, nil, "{}"},
  {{}, {empty_table_as_array = true}, "[]"},
  {json.array(), nil, "[]"},
  {json.object({}), {empty_table_as_array = true}, "{}"},
  {{a = 1}, nil, '{"a":1}'},
  {{[1] = 1, [3] = 3}, {sort_keys = true}, '{"1":1,"3":3}'},
  {{b = 1, a = {c = true}}, {sort_keys = true}, '{"a":{"c":true},"b":1}'},
  {1.5, nil, "1.5"},
  {math.maxinteger, nil, "9223372036854775807"},
  {json.null, nil, "null"},
  {{1, json.null, 3}, nil, "[1,null,3]"},
  {'a"b\n', nil, '"a\\"b\\n"'},
  {false, nil, "false"},
}
for i, case in ipairs(encodings) do
  local text = json.encode(case[1], case[2])
  assert(text == case[3], "encoding " .. i .. " gave " .. text)
end
assert(json.encode({a = {1}}, {pretty = true}):find("\n    \"a\""))

local doc = json.decode('{"a":[1,2.5,"x",null,true],"e":{},"l":[],"big":9007199254740993}')
assert(math.type(doc.a[1]) == "integer" and math.type(doc.a[2]) == "float")
assert(doc.a[3] == "x" and doc.a[4] == json.null and doc.a[5] == true and #doc.a == 5)
assert(doc.big == 9007199254740993 and math.type(doc.big) == "integer")
assert(json.isobject(doc.e) and json.isarray(doc.l) and not json.isarray(doc.e))
assert(json.encode(doc.e) == "{}" and json.encode(doc.l) == "[]")
assert(json.decode("[]")[1] == nil and json.decode('"x"') == "x" and json.decode("2") == 2)

local value, err = json.decode("{bad")
assert(value == nil and type(err) == "string" and err:find("parse"))
assert(json.decode("") == nil)
expect_error("rapidjson.encode: cannot encode a value of type function", json.encode, function() end)
expect_error("cannot encode a table key of type boolean", json.encode, {[true] = 1})
expect_error("cannot encode NaN or infinity", json.encode, 0 / 0)
local cycle = {}
cycle.self = cycle
expect_error("nested too deep", json.encode, cycle)

local md5 = require "md5"
local digests = {
  {"", "d41d8cd98f00b204e9800998ecf8427e"},
  {"abc", "900150983cd24fb0d6963f7d28e17f72"},
  {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
}
for _, case in ipairs(digests) do
  assert(md5.sumhexa(case[1]) == case[2], case[1])
  assert(#md5.sum(case[1]) == 16)
  assert(md5.sum(case[1]):gsub(".", function(c) return string.format("%02x", c:byte()) end) == case[2])
end

local socket = require "socket"
assert(type(socket.gettime()) == "number")
assert(type(require "socket.core") == "table")
local tcp = assert(socket.tcp())
tcp:close()
