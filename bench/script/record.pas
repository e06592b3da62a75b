program Rec;
type
  TPunto = record
    X, Y: Integer;
    Peso: Double;
  end;
var
  A: array of TPunto;
  I: Integer;
  SX, SY: Integer;
  SP: Double;
begin
  SetLength(A, 100000);
  for I := 0 to 99999 do
  begin
    A[I].X := I mod 1000;
    A[I].Y := I mod 7;
    A[I].Peso := I * 0.25;
  end;
  SX := 0;
  SY := 0;
  SP := 0;
  for I := 0 to 99999 do
  begin
    SX := SX + A[I].X;
    SY := SY + A[I].Y;
    SP := SP + A[I].Peso;
  end;
  WriteLn(SX, ' ', SY, ' ', Round(SP));
end.
