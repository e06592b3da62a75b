program error_syntax;
{$mode delphi}
// A compile error: a missing semicolon between two statements.
var
  i: Integer;
begin
  i := 1
  WriteLn(i);
end.
