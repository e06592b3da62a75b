program open_arrays;
{$mode delphi}
// Open array parameters: static arrays of any bounds and dynamic arrays
// count from 0 inside the routine; var open arrays write back.
uses SysUtils;

type
  TFive = array[5..9] of Integer;
  TNames = array[1..3] of string;

function Describe(const A: array of Integer): string;
var
  i: Integer;
begin
  Result := Format('low %d high %d length %d:', [Low(A), High(A), Length(A)]);
  for i := Low(A) to High(A) do Result := Result + ' ' + IntToStr(A[i]);
end;

function Sum(A: array of Integer): Integer;
var
  i: Integer;
begin
  Result := 0;
  for i := 0 to High(A) do Result := Result + A[i];
  A[0] := -1; // a value parameter: the caller's array stays
end;

procedure Twice(var A: array of Integer);
var
  i: Integer;
begin
  for i := Low(A) to High(A) do A[i] := A[i] * 2;
end;

procedure Fill(var A: array of string; const Prefix: string);
var
  i: Integer;
begin
  for i := 0 to High(A) do A[i] := Prefix + IntToStr(i);
end;

function Joined(const A: array of string): string;
var
  i: Integer;
begin
  Result := '';
  for i := High(A) downto Low(A) do Result := Result + A[i] + ';';
end;

function Average(const A: array of Double): Double;
var
  i: Integer;
begin
  Result := 0;
  for i := 0 to High(A) do Result := Result + A[i];
  if Length(A) > 0 then Result := Result / Length(A);
end;

var
  Five: TFive;
  Names: TNames;
  Dyn: array of Integer;
  Reals: array[-1..1] of Double;
  i: Integer;
begin
  for i := 5 to 9 do Five[i] := i * 10;
  WriteLn('static 5..9 ', Describe(Five));
  WriteLn('static sum ', Sum(Five), ' first kept ', Five[5]);
  Twice(Five);
  WriteLn('var static ', Five[5], ' ', Five[9], ' low ', Low(Five));
  SetLength(Dyn, 3);
  for i := 0 to 2 do Dyn[i] := i + 1;
  WriteLn('dynamic ', Describe(Dyn));
  Twice(Dyn);
  WriteLn('var dynamic ', Dyn[0], ' ', Dyn[2]);
  WriteLn('constructor ', Describe([7, 8]));
  WriteLn('empty constructor ', Describe([]));
  SetLength(Dyn, 0);
  WriteLn('empty dynamic ', Describe(Dyn));
  Fill(Names, 'n');
  WriteLn('var strings ', Names[1], ' ', Names[3]);
  WriteLn('const strings ', Joined(Names));
  Reals[-1] := 1.5;
  Reals[0] := 2.5;
  Reals[1] := 5;
  WriteLn('reals ', FloatToStr(Average(Reals)));
  WriteLn('integers as reals ', FloatToStr(Average([1, 2])));
end.
