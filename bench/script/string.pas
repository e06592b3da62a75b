program Str;
var
  I: Integer;
  S: string;
begin
  S := '';
  for I := 1 to 200000 do
    S := S + 'ab';
  WriteLn(Length(S));
end.
