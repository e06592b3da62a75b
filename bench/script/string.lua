-- Lua strings are immutable: building by concatenation goes through a buffer, as a
-- program in Lua writes it.
local parts = {}
for i = 1, 200000 do
  parts[#parts + 1] = 'ab'
end
local s = table.concat(parts)
print(#s)
