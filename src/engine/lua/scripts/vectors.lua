-- Vectors, quaternions and colours are plain tables. Their arithmetic is here, where the compiler can see it;
-- the host adds its own functions to the same class tables.

local function define(name, keys, defaults)
  local class = {}
  class.__index = class
  local a, b, c, d = unpack(keys)

  local function new(first, second, third, fourth)
    local value = {[a] = first or 0, [b] = second or 0}
    if c then value[c] = third or 0 end
    if d then value[d] = fourth or defaults end
    return setmetatable(value, class)
  end
  class.New = new

  -- Applies `operate` to each pair of coordinates. Either side may be a number.
  local function each(operate)
    return function(left, right)
      local result = new()
      for _, key in ipairs(keys) do
        result[key] = operate(type(left) == "number" and left or left[key], type(right) == "number" and right or right[key])
      end
      return result
    end
  end
  class.__add = each(function(x, y) return x + y end)
  class.__sub = each(function(x, y) return x - y end)
  class.__mul = each(function(x, y) return x * y end)
  class.__div = each(function(x, y) return x / y end)
  function class.__unm(value) return value * -1 end

  function class.__eq(left, right)
    for _, key in ipairs(keys) do
      if math.abs(left[key] - right[key]) >= 1e-5 then return false end
    end
    return true
  end

  function class.__tostring(value)
    local texts = {}
    for i, key in ipairs(keys) do texts[i] = string.format("%g", value[key]) end
    return "(" .. table.concat(texts, ", ") .. ")"
  end

  _G[name] = class
end

define("Vector2", {"x", "y"})
define("Vector3", {"x", "y", "z"})
define("Vector4", {"x", "y", "z", "w"}, 0)
define("Quaternion", {"x", "y", "z", "w"}, 1)
define("Color", {"r", "g", "b", "a"}, 1)
-- Cells, sizes in whole metres and the like. The host takes only whole numbers for them.
define("Vector2Int", {"x", "y"})
define("Vector3Int", {"x", "y", "z"})

function Quaternion.__mul(rotation, other) return Quaternion.Multiply(rotation, other) end
