program error_types;
{$mode delphi}
// A compile error: a string assigned to an integer variable.
var
  Count: Integer;
  Name: string;
begin
  Name := 'five';
  Count := Name;
  WriteLn(Count);
end.
