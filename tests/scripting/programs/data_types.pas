program data_types;
{$mode delphi}
// Records, static and dynamic arrays, enumerations, subranges, sets,
// with, typed constants, characters and string indexing.
uses SysUtils;

type
  TColor = (Red, Green, Blue, Yellow);
  TColors = set of TColor;
  TDigit = 0..9;
  TLetters = set of Char;
  TPoint = record
    X, Y: Integer;
  end;
  TShape = record
    Name: string;
    Origin: TPoint;
    Corners: array[1..4] of TPoint;
    Color: TColor;
  end;
  TMatrix = array[0..2, 0..2] of Integer;
  TIntArray = array of Integer;
  TGrid = array of array of Integer;

const
  ColorNames: array[TColor] of string = ('red', 'green', 'blue', 'yellow');
  Primes: array[1..5] of Integer = (2, 3, 5, 7, 11);
  Origin: TPoint = (X: 0; Y: 0);
  Warm = [Red, Yellow];

var
  p, q: TPoint;
  shape, copyOfShape: TShape;
  m: TMatrix;
  a, b: TIntArray;
  grid: TGrid;
  c: TColor;
  colors: TColors;
  letters: TLetters;
  digit: TDigit;
  i, j: Integer;
  s: string;
  ch: Char;
  counts: array['a'..'e'] of Integer;

function Describe(const P: TPoint): string;
begin
  Result := '(' + IntToStr(P.X) + ',' + IntToStr(P.Y) + ')';
end;

procedure MoveBy(var P: TPoint; DX, DY: Integer);
begin
  P.X := P.X + DX;
  P.Y := P.Y + DY;
end;

function MakePoint(X, Y: Integer): TPoint;
begin
  Result.X := X;
  Result.Y := Y;
end;

procedure Fill(var Values: TIntArray; Count: Integer);
var
  i: Integer;
begin
  SetLength(Values, Count);
  for i := 0 to High(Values) do Values[i] := i * 10;
end;

function ColorSetText(S: TColors): string;
var
  c: TColor;
begin
  Result := '[';
  for c := Low(TColor) to High(TColor) do
    if c in S then Result := Result + ColorNames[c] + ' ';
  Result := Result + ']';
end;

begin
  // records copy on assignment
  p.X := 1; p.Y := 2;
  q := p;
  q.X := 100;
  WriteLn(Describe(p), ' ', Describe(q), ' ', Describe(Origin));
  MoveBy(p, 5, 5);
  WriteLn(Describe(p), ' ', Describe(MakePoint(7, 8)));

  shape.Name := 'square';
  shape.Origin := MakePoint(1, 1);
  for i := 1 to 4 do
  begin
    shape.Corners[i].X := i;
    shape.Corners[i].Y := i * i;
  end;
  shape.Color := Blue;
  copyOfShape := shape;
  copyOfShape.Corners[2].X := -1;
  copyOfShape.Name := 'copy';
  WriteLn(shape.Name, ' ', shape.Corners[2].X, ' ', copyOfShape.Name, ' ', copyOfShape.Corners[2].X, ' ', shape.Corners[4].Y);
  with shape do
  begin
    Name := Name + '!';
    Origin.X := 42;
    WriteLn(Name, ' ', Origin.X, ' ', Corners[3].Y, ' ', ColorNames[Color]);
  end;
  with shape.Origin do Y := X + 1;
  WriteLn(Describe(shape.Origin));

  // static arrays, several dimensions
  for i := 0 to 2 do
    for j := 0 to 2 do
      m[i, j] := i * 3 + j;
  WriteLn(m[1, 2], ' ', m[2][0], ' ', Length(m), ' ', High(m), ' ', Low(Primes), ' ', High(Primes));
  j := 0;
  for i := Low(Primes) to High(Primes) do j := j + Primes[i];
  WriteLn('primes sum ', j);

  // dynamic arrays: references, SetLength keeps the items, Copy
  Fill(a, 4);
  b := a;
  b[0] := -5;
  WriteLn(a[0], ' ', Length(a), ' ', High(a));
  SetLength(a, 6);
  WriteLn(a[3], ' ', a[5], ' ', Length(a));
  b := Copy(a, 1, 2);
  WriteLn(Length(b), ' ', b[0], ' ', b[1]);
  SetLength(a, 0);
  WriteLn(Length(a), ' ', a = nil);
  SetLength(grid, 3, 2);
  grid[2][1] := 9;
  WriteLn(Length(grid), ' ', Length(grid[0]), ' ', grid[2, 1]);

  // enumerations
  c := Green;
  WriteLn(c, ' ', Ord(c), ' ', Succ(c), ' ', Pred(c), ' ', Low(TColor), ' ', High(TColor));
  for c := Red to Yellow do Write(ColorNames[c], ' ');
  WriteLn;
  WriteLn(TColor(2), ' ', c > Red, ' ', Blue < Green);

  // sets
  colors := [Red, Blue];
  Include(colors, Green);
  Exclude(colors, Red);
  WriteLn(ColorSetText(colors), ' ', Green in colors, ' ', Red in colors);
  WriteLn(ColorSetText(colors + Warm), ' ', ColorSetText(colors * [Blue, Yellow]), ' ', ColorSetText(colors - [Blue]));
  WriteLn([Red] <= Warm, ' ', Warm >= [Red, Blue], ' ', colors = [Green, Blue], ' ', colors <> []);
  letters := ['a'..'z', 'A'..'Z'];
  s := 'Hello, World 42!';
  j := 0;
  for i := 1 to Length(s) do
    if s[i] in letters then Inc(j);
  WriteLn('letters: ', j, ' digits: ', Ord(s[14] in ['0'..'9']));

  // subranges, characters and string indexing
  digit := 7;
  WriteLn(digit, ' ', High(TDigit));
  for ch := 'a' to 'e' do counts[ch] := 0;
  s := 'abracadabra';
  for i := 1 to Length(s) do
    if s[i] in ['a'..'e'] then Inc(counts[s[i]]);
  for ch := 'a' to 'e' do Write(ch, '=', counts[ch], ' ');
  WriteLn;
  s[1] := 'A';
  s[Length(s)] := 'Z';
  WriteLn(s, ' ', s[2], ' ', UpCase(s[3]), ' ', Ord(s[1]));
  ch := 'x';
  s := ch + 'y' + ch;
  WriteLn(s, ' ', Length(s), ' ', s[1] = 'x', ' ', Chr(Ord('a') + 2));
end.
