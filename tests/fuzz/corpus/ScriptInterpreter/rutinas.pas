type
  TPunto = record
    X, Y: Integer;
  end;
  TDias = (Lunes, Martes, Miercoles);
var
  P: TPunto;
  A: array of Integer;
  L: TStringList;
  S: string;
  I, Total: Integer;
  D: TDias;
  V: Variant;

function Suma(const Valores: array of Integer): Integer;
var K: Integer;
begin
  Result := 0;
  for K := Low(Valores) to High(Valores) do Result := Result + Valores[K];
end;

procedure Doblar(var N: Integer);
begin
  N := N * 2;
end;

begin
  P.X := 3; P.Y := 4;
  SetLength(A, 5);
  for I := 0 to 4 do A[I] := I * I;
  Total := Suma(A);
  Doblar(Total);
  L := TStringList.Create;
  try
    L.Add('Ciudad=Temuco');
    L.Values['Region'] := 'Araucania';
    S := L.Text + Format('%d-%s-%5.2f', [Total, UpperCase('ok'), 3.14159]);
  finally
    L.Free;
  end;
  D := Succ(Lunes);
  case D of
    Lunes: WriteLn('lunes');
    Martes, Miercoles: WriteLn('otro');
  end;
  V := Null;
  if VarIsNull(V) and (Pos('Temuco', S) > 0) then WriteLn(Copy(S, 1, 10));
  repeat Dec(Total) until Total < 40;
  while Total > 0 do
  begin
    Total := Total - 7;
    if Total mod 2 = 0 then Continue;
  end;
  WriteLn(IntToStr(Total), ' ', FloatToStr(P.X / P.Y), ' ', DateToStr(EncodeDate(2024, 2, 29)));
end.
