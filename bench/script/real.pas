program Real;
var
  I: Integer;
  X, S: Double;
begin
  S := 0;
  for I := 1 to 5000000 do
  begin
    X := I * 0.5;
    S := S + X / (X + 1.0);
  end;
  WriteLn(Round(S));
end.
