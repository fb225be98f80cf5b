-- The script half of the binder. The host calls these through the table that it hands in.
local builtins = ...
local error, next, rawget, rawset, select, tostring, type = error, next, rawget, rawset, select, tostring, type

builtins.globals = _G
builtins.same = rawequal
builtins.raw_index = rawget
builtins.text = tostring
function builtins.identity(value) return value end
function builtins.index(object, key) return object[key] end
function builtins.assign(object, key, value) object[key] = value end
function builtins.length(list) return #list end

function builtins.find_global(name)
  local value = _G
  for part in name:gmatch("[^.]+") do
    if type(value) ~= "table" then return nil end
    value = value[part]
  end
  return value
end

function builtins.make_namespace(name)
  local space = _G
  for part in name:gmatch("[^.]+") do
    if rawget(space, part) == nil then rawset(space, part, {}) end
    space = space[part]
  end
  return space
end

function builtins.add_static_properties(class, name, getters, setters)
  if next(getters) == nil then return end
  setmetatable(class, {
    __index = function(_, key)
      local get = getters[key]
      if get then return get() end
    end,
    __newindex = function(_, key, value)
      if setters[key] then return setters[key](value) end
      if getters[key] then error(name .. "." .. key .. " is read-only", 2) end
      rawset(class, key, value)
    end,
  })
end

function builtins.make_metatable(name, methods, getters, setters, release)
  local metatable = {__gc = release, __index = methods, __metatable = name}
  if next(getters) ~= nil or methods.get_Item then
    function metatable.__index(object, key)
      local method = methods[key]
      if method then return method end
      local get = getters[key]
      if get then return get(object) end
      -- A class that binds get_Item and set_Item is indexed through them.
      if methods.get_Item and type(key) == "number" then return methods.get_Item(object, key) end
    end
  end
  function metatable.__newindex(object, key, value)
    local set = setters[key]
    if not set and methods.set_Item and type(key) == "number" then return methods.set_Item(object, key, value) end
    if not set then error(name .. "." .. tostring(key) .. " cannot be assigned", 2) end
    set(object, value)
  end
  metatable.__tostring = methods.ToString or function() return name end
  return metatable
end

function builtins.describe_list(metatable, list)
  local methods = {Add = list.Add, RemoveAt = list.RemoveAt, Clear = list.Clear}
  function methods:ToTable()
    local items = {}
    for i = 1, list.count(self) do items[i] = list.get(self, i - 1) end
    return items
  end
  function metatable:__index(key)
    if type(key) == "number" then return list.get(self, key) end
    if key == "Count" or key == "Length" then return list.count(self) end
    return methods[key]
  end
  metatable.__newindex, metatable.__len = list.set, list.count
end

function builtins.describe_map(metatable, map)
  local methods = {Keys = map.Keys, Clear = map.Clear}
  local function contains(self, key) return select("#", map.get(self, key)) > 0 end
  methods.ContainsKey = contains
  function methods:TryGetValue(key) return contains(self, key), (map.get(self, key)) end
  function methods:Add(key, value)
    if contains(self, key) then error("the map already has the key " .. tostring(key), 2) end
    map.set(self, key, value)
  end
  function methods:Remove(key)
    local was_there = contains(self, key)
    map.set(self, key, nil)
    return was_there
  end
  function methods:Values()
    local values = {}
    for i, key in ipairs(map.Keys(self)) do values[i] = map.get(self, key) end
    return values
  end
  function methods:ToTable()
    local entries = {}
    for _, key in ipairs(map.Keys(self)) do entries[key] = map.get(self, key) end
    return entries
  end
  function metatable:__index(key)
    if key == "Count" then return map.count(self) end
    if methods[key] then return methods[key] end
    if not contains(self, key) then error("the map has no key " .. tostring(key), 2) end
    return (map.get(self, key))
  end
  metatable.__newindex, metatable.__len = map.set, map.count
end

function builtins.describe_event(metatable, event) metatable.__index = event end

function print(...)
  local texts = {}
  for i = 1, select("#", ...) do texts[i] = tostring((select(i, ...))) end
  builtins.write_line(table.concat(texts, "\t"))
end

-- Scripts come from the host's source alone, never from files that happen to lie in the working folder.
package.loaders = {package.loaders[1], builtins.search_source}
