program value_semantics;
{$mode delphi}
// Copies and references: records and static arrays copy, var parameters reach
// items and fields, nested routines and open arrays.
uses SysUtils;
type
  TP = record X, Y: Integer; end;
  TArr = array[0..2] of TP;
  TDyn = array of TP;
var
  a, b: TArr;
  d: TDyn;
  p: TP;
  n: Integer;
  s: string;

procedure IncX(var P: TP); begin P.X := P.X + 1; end;
procedure IncInt(var I: Integer); begin I := I + 1; end;
procedure Chain(var I: Integer); begin IncInt(I); IncInt(I); end;
procedure ByValue(A: TArr); begin A[0].X := 999; end;
function Make(X: Integer): TP; begin Result.X := X; Result.Y := -X; end;
function FirstNeg(const V: array of Integer): Integer;
var i: Integer;
begin
  Result := -1;
  for i := 0 to High(V) do
    if V[i] < 0 then begin Result := i; Exit; end;
end;
function Level(N: Integer): Integer;
  function Inner(K: Integer): Integer;
  begin
    if K = 0 then Result := N else Result := Inner(K - 1) + 1;
  end;
begin
  if N = 0 then Result := 0 else Result := Inner(N) + Level(N - 1);
end;

begin
  a[0].X := 1; b := a; b[0].X := 9; WriteLn(a[0].X, ' ', b[0].X);
  ByValue(a); WriteLn(a[0].X);
  IncX(a[1]); IncX(a[1]); WriteLn(a[1].X);
  SetLength(d, 2); d[1].X := 5; IncX(d[1]); WriteLn(d[1].X);
  n := 1; Chain(n); WriteLn(n);
  with a[2] do begin X := 7; IncInt(Y); end; WriteLn(a[2].X, ' ', a[2].Y);
  p := Make(4); a[0] := Make(8); WriteLn(p.Y, ' ', a[0].Y);
  WriteLn(FirstNeg([3, 4, -1, -2]), ' ', FirstNeg([1]));
  WriteLn(Level(4));
  for n := 1 to 10 do
    case n of
      3: Continue;
      5: Break;
    else Write(n, ' ');
    end;
  WriteLn;
  s := 'abc';
  IncInt(n);
  WriteLn(n);
  try
    try
      raise EConvertError.Create('x');
    finally
      Write('f1 ');
    end;
  except
    on E: EConvertError do WriteLn('conv ', E.Message);
  end;
end.
