program control;
{$mode delphi}
// if, case, for, while, repeat, Break and Continue.
uses SysUtils;

type
  TDay = (Mon, Tue, Wed, Thu, Fri, Sat, Sun);

function Classify(N: Integer): string;
begin
  case N of
    0: Result := 'zero';
    1, 3, 5, 7, 9: Result := 'odd digit';
    2, 4, 6, 8: Result := 'even digit';
    10..99: Result := 'two digits';
    -9..-1: Result := 'negative digit';
  else
    Result := 'other';
  end;
end;

function Kind(C: Char): string;
begin
  case C of
    'a', 'e', 'i', 'o', 'u': Result := 'vowel';
    'b'..'d', 'f'..'h', 'j'..'n', 'p'..'t', 'v'..'z': Result := 'consonant';
    '0'..'9': Result := 'digit';
  else
    Result := 'symbol';
  end;
end;

function DayType(D: TDay): string;
begin
  case D of
    Mon..Fri: Result := 'workday';
    Sat, Sun: Result := 'weekend';
  end;
end;

var
  i, j, n, total: Integer;
  d: TDay;
  line: string;
begin
  for i := -3 to 3 do
    if i < 0 then
      Write('neg ')
    else if i = 0 then
      Write('zero ')
    else
      Write('pos ');
  WriteLn;

  WriteLn(Classify(0), ', ', Classify(5), ', ', Classify(8), ', ', Classify(42), ', ', Classify(-4), ', ', Classify(100));
  WriteLn(Kind('a'), ' ', Kind('x'), ' ', Kind('5'), ' ', Kind('#'));
  for d := Mon to Sun do Write(DayType(d), ' ');
  WriteLn;
  for d := Sun downto Fri do Write(Ord(d), ' ');
  WriteLn;

  // the bounds are evaluated once
  n := 3;
  total := 0;
  for i := 1 to n do
  begin
    n := n + 1;
    total := total + i;
  end;
  WriteLn('n=', n, ' total=', total);

  for i := 10 downto 7 do Write(i, ' ');
  WriteLn;
  for i := 5 to 1 do WriteLn('never');

  i := 0;
  while i < 20 do
  begin
    i := i + 1;
    if i mod 2 = 0 then Continue;
    if i > 9 then Break;
    Write(i, ' ');
  end;
  WriteLn('| i=', i);

  i := 1;
  repeat
    i := i * 2;
    if i = 16 then Continue;
    Write(i, ' ');
  until i >= 100;
  WriteLn;

  repeat
    Inc(i);
    if i > 130 then Break;
  until False;
  WriteLn('i=', i);

  // nested loops: Break leaves only the inner one
  for i := 1 to 3 do
  begin
    line := '';
    for j := 1 to 10 do
    begin
      if j > i + 1 then Break;
      line := line + IntToStr(i * j) + ' ';
    end;
    WriteLn(line);
  end;

  n := 0;
  for i := 1 to 100 do
  begin
    if i mod 3 <> 0 then Continue;
    if i > 30 then Break;
    n := n + i;
  end;
  WriteLn('sum of multiples of 3 up to 30: ', n);

  i := 10;
  while i > 0 do
    Dec(i, 3);
  WriteLn('i=', i);
  Inc(i, 10); Dec(i); WriteLn('i=', i);

  if (i > 0) and (i < 10) then WriteLn('small') else WriteLn('large');
  if not (i = 6) then WriteLn('not six') else begin WriteLn('six'); WriteLn('indeed') end;
end.
