program error_unhandled;
{$mode delphi}
// An exception that no handler catches ends the run with its place.
uses SysUtils;

procedure Check(Amount: Integer);
begin
  if Amount > 100 then
    raise Exception.CreateFmt('amount %d over the limit', [Amount]);
  WriteLn('amount ', Amount, ' accepted');
end;

begin
  Check(10);
  Check(50);
  Check(500);
  WriteLn('not reached');
end.
