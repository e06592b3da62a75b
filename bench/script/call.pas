program Call;
var
  I, S: Integer;
begin
  S := 0;
  for I := 1 to 1000000 do
    S := BenchMayor(S, I) - S;
  WriteLn(S);
end.
