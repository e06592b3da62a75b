program Loop;
var
  I, S: Integer;
begin
  S := 0;
  for I := 1 to 10000000 do
    if I mod 3 = 0 then
      S := (S + I * 7) mod 1000003
    else
      S := S + 1;
  WriteLn(S);
end.
