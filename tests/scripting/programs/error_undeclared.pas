program error_undeclared;
{$mode delphi}
// A compile error: nothing runs, the place of the unknown name is reported.
uses SysUtils;

var
  Total: Integer;
begin
  WriteLn('never printed');
  Total := 1;
  Total := Totl + 1;
end.
