-- Turns the client's message objects into bytes and back. It knows no message in particular: only the schema,
-- the rule for class names, and the rule for field keys.
local Codec = {}

pb.load(ProtoBuffDescriber.GetDescribe("Network/Schema"))

-- The client's hash of a field's name.
local function KeyOf(name)
  local halves = {0x15051505, 0x15051505}
  for i = 1, #name, 2 do
    local which = (i - 1) / 2 % 2 + 1
    local half = halves[which]
    local word = name:byte(i) + (name:byte(i + 1) or 0) * 0x10000
    halves[which] = bit.bxor(bit.lshift(half, 5) + half + bit.arshift(half, 27), word)
  end
  -- Times 0x5D588B65, in two steps that a number holds exactly.
  return bit.tobit(halves[1] + halves[2] * 0x8B65 + bit.lshift(halves[2] * 0x5D58, 16))
end

local FIXED_KEYS = {["qx.ProtoMapLogic.TWorldUnit.template"] = 0x78A58B15}

-- "PROTO_MAP_LOGIC" lies in the schema's package "qx.ProtoMapLogic".
function Codec.PackageOf(namespace)
  return "qx." .. namespace:gsub("(%u)(%u*)_?", function(first, rest) return first .. rest:lower() end)
end

-- What the codec needs to know of a message, by its name in the schema; worked out on first use.
local types = setmetatable({}, {__index = function(known, name)
  local package, class = name:match("^qx%.(%w+)%.(.+)$")
  local fields = assert(pb.fields(name), "the schema has no such message")
  for _, field in ipairs(fields) do
    field.key = FIXED_KEYS[name .. "." .. field.name] or KeyOf("_" .. field.name)
  end
  local namespace = package:gsub("(%l)(%u)", "%1_%2"):upper()
  known[name] = {class = Network.Info[namespace][class], fields = fields}
  return known[name]
end})

-- A message object from a table whose keys are the schema's field names. Records may be tables or objects.
function Codec.Build(name, values)
  if type(values) == "userdata" then return values end
  local message = types[name].class.New()
  for _, field in ipairs(types[name].fields) do
    local value = values[field.name]
    if value ~= nil and not field.repeated then
      message:SetValue(field.key, field.message and Codec.Build(field.message, value) or value)
    elseif value ~= nil and #value > 0 then
      message:NewArr(field.key, #value)
      for i, item in ipairs(value) do
        message:SetArrValue(field.key, i - 1, field.message and Codec.Build(field.message, item) or item)
      end
    end
  end
  return message
end

-- The other way round. A repeated field is always a sequence, without its absent elements.
function Codec.ToTable(name, message)
  if message == nil then return nil end
  local values = {}
  for _, field in ipairs(types[name].fields) do
    local function Plain(value) return field.message and Codec.ToTable(field.message, value) or value end
    if field.repeated then
      local items = {}
      for i = 0, message:GetArrLength(field.key) - 1 do
        items[#items + 1] = Plain(message:GetArrValue(field.key, i))
      end
      values[field.name] = items
    else
      values[field.name] = Plain(message:GetValue(field.key))
    end
  end
  return values
end

-- The schema's name for a message object.
function Codec.NameOf(message)
  local namespace, class = tostring(message):match("^Network%.Info%.([%w_]+)%.(.+)$")
  return Codec.PackageOf(assert(namespace, "not a message")) .. "." .. class
end

function Codec.Encode(message)
  local name = Codec.NameOf(message)
  return pb.encode(name, Codec.ToTable(name, message))
end

function Codec.Decode(name, bytes)
  return Codec.Build(name, pb.decode(name, bytes))
end

return Codec
