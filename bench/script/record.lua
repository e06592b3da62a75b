local a = {}
for i = 0, 99999 do
  a[i] = {x = i % 1000, y = i % 7, peso = i * 0.25}
end
local sx, sy, sp = 0, 0, 0.0
for i = 0, 99999 do
  sx = sx + a[i].x
  sy = sy + a[i].y
  sp = sp + a[i].peso
end
print(sx .. ' ' .. sy .. ' ' .. math.floor(sp + 0.5))
