local l = {}
for i = 1, 200000 do
  l[#l + 1] = 'item' .. tostring(i)
end
local n = 0
for i = 1, #l do
  if string.find(l[i], '99', 1, true) then n = n + 1 end
end
print(n)
