-- math.max is a C function registered in the interpreter: the same path a host's own takes.
local max = math.max
local s = 0
for i = 1, 1000000 do
  s = max(s, i) - s
end
print(s)
