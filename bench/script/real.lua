local s = 0.0
for i = 1, 5000000 do
  local x = i * 0.5
  s = s + x / (x + 1.0)
end
print(math.floor(s + 0.5))
