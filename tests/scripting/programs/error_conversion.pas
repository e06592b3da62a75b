program error_conversion;
{$mode delphi}
// A library routine that fails inside a function: the error names the routine.
uses SysUtils;

function ParseAmount(const Text: string): Integer;
begin
  Result := StrToInt(Text) * 100;
end;

var
  Total: Integer;
begin
  Total := ParseAmount('12');
  WriteLn('total ', Total);
  Total := Total + ParseAmount('12a');
  WriteLn('not reached');
end.
