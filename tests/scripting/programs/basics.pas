program basics;
{$mode delphi}
// Declarations, integer and real arithmetic, precedence and Write formatting.
uses SysUtils;

const
  Answer = 42;
  Greeting = 'Hola';
  Half = 0.5;
  Mask = $FF;
  Double2 = Answer * 2 + 1;

var
  i, j: Integer;
  big: Int64;
  b: Byte;
  w: Word;
  d, e: Double;
  ok: Boolean;
  c: Char;
  s: string;

begin
  WriteLn(Answer, ' ', Greeting, ' ', Double2, ' ', Mask);
  i := 17; j := 5;
  WriteLn(i + j, ' ', i - j, ' ', i * j, ' ', i div j, ' ', i mod j);
  WriteLn(-i div j, ' ', -i mod j, ' ', i div -j);
  WriteLn(2 + 3 * 4, ' ', (2 + 3) * 4, ' ', 10 - 4 - 3, ' ', 100 div 10 div 5);
  WriteLn(-2 * 3, ' ', - (2 + 3), ' ', +7);
  WriteLn(i and j, ' ', i or j, ' ', i xor j, ' ', 1 shl 10, ' ', 1024 shr 3, ' ', not 0);
  big := 1;
  for i := 1 to 20 do big := big * 3;
  WriteLn(big);
  WriteLn(High(Integer), ' ', Low(Integer), ' ', High(Int64));
  b := 250; b := b + 10; WriteLn(b);
  w := 0; w := w - 1; WriteLn(w);
  i := MaxInt; i := i + 1; WriteLn(i);
  d := 7 / 2; WriteLn(d:0:3);
  d := 10; e := 4; WriteLn(d / e:6:2);
  d := Half * 3; WriteLn(d);
  d := -0.125; WriteLn(d);
  d := 123456.789; WriteLn(d:12:2, '|', d:0:0, '|');
  ok := (i > 0) and not (j = 5) or (j >= 5);
  WriteLn(ok, ' ', not ok, ' ', True xor False, ' ', 3 < 4, ' ', 'abc' < 'abd', ' ', 'B' > 'a');
  WriteLn(ok:7, '|', 'x':3, '|', 42:6, '|', -42:6, '|');
  c := 'A';
  WriteLn(c, Chr(Ord(c) + 1), ' ', Ord('z'), ' ', Succ(c), Pred('C'));
  s := Greeting + ', ' + 'mundo' + '!';
  WriteLn(s, ' ', Length(s));
  WriteLn('it''s', ' ', #65#66, ' ', 'tab'#9'end');
  Write('no newline');
  Write(' ', 1, ' ', 2);
  WriteLn;
  WriteLn(Integer(True), ' ', Ord(False), ' ', Boolean(1));
  i := 7; i := i * i - 2 * i + 1; WriteLn(i);
  WriteLn(Abs(-5), ' ', Sqr(9), ' ', Abs(-3) + Sqr(2));
  WriteLn(1 = 1.0, ' ', 3 <> 4, ' ', 2.5 >= 2, ' ', 7 <= 7);
end.
