-- The game tables. The host reads a row by its id, and wants every column of the table's record in it; columns that
-- most rows share come from the defaults.
TableData = {}

local function Define(name, defaults, rows)
  local metatable = {__index = defaults}
  for _, row in pairs(rows) do setmetatable(row, metatable) end
  TableData[name] = rows
end
