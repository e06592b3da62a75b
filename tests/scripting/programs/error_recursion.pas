program error_recursion;
{$mode delphi}
// Runaway recursion stops with an error instead of overflowing the stack.
uses SysUtils;

function Forever(N: Integer): Integer;
begin
  Result := Forever(N + 1) + 1;
end;

begin
  WriteLn(Forever(0));
end.
