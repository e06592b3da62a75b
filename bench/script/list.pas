program List;
var
  L: TStringList;
  I, N: Integer;
begin
  L := TStringList.Create;
  for I := 1 to 200000 do
    L.Add('item' + IntToStr(I));
  N := 0;
  for I := 0 to L.Count - 1 do
    if Pos('99', L[I]) > 0 then
      N := N + 1;
  WriteLn(N);
  L.Free;
end.
