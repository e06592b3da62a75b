program error_range;
{$mode delphi}
{$R+}
// An index outside the bounds of an array is an error, not a stray read.
uses SysUtils;

var
  Values: array[1..3] of Integer;
  i: Integer;
begin
  for i := 1 to 3 do Values[i] := i * i;
  WriteLn(Values[3]);
  i := 4;
  Values[i] := 16;
  WriteLn('not reached');
end.
