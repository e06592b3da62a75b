var S: string; A: array of string; I: Integer;
procedure Hondo(N: Integer);
begin
  Hondo(N + 1);
end;
begin
  S := 'ab';
  for I := 1 to 64 do S := S + S;
  SetLength(A, 100000000);
  Hondo(0);
end.
