program string_routines;
{$mode delphi}
// String routines and number/text conversions of SysUtils.
uses SysUtils, StrUtils;

var
  s, t: string;
  i, code: Integer;
  d: Double;
begin
  s := 'Hello, World';
  WriteLn(Length(s), ' ', Copy(s, 1, 5), '|', Copy(s, 8, 100), '|', Copy(s, 0, 3), '|', Copy(s, 20, 2), '|');
  WriteLn(Pos('World', s), ' ', Pos('world', s), ' ', Pos('o', s), ' ', PosEx('o', s, 6), ' ', Pos('', s));
  t := s;
  Delete(t, 6, 7);
  WriteLn(t, '|');
  Insert(' there', t, 6);
  WriteLn(t, '|');
  Delete(t, 1, 0); Delete(t, 100, 1);
  WriteLn(t);
  WriteLn(UpperCase(s), ' ', LowerCase(s), ' ', AnsiUpperCase('abc'));
  WriteLn('[', Trim('  x y  '), '][', TrimLeft('  x  '), '][', TrimRight('  x  '), '][', Trim(#9'tab'#13#10), ']');
  WriteLn(StringReplace('a-b-c', '-', '+', []), ' ', StringReplace('a-b-c', '-', '+', [rfReplaceAll]));
  WriteLn(StringReplace('Cat cat CAT', 'cat', 'dog', [rfReplaceAll, rfIgnoreCase]), ' ', StringReplace('Cat cat', 'cat', 'dog', [rfIgnoreCase]));
  WriteLn(StringReplace('aaa', 'a', 'aa', [rfReplaceAll]), ' ', StringReplace('abc', '', 'x', [rfReplaceAll]));
  WriteLn(QuotedStr('it''s'), ' ', QuotedStr(''));
  WriteLn(IntToStr(-123), ' ', IntToStr(9876543210), ' ', IntToHex(255, 4), ' ', IntToHex(-1, 8));
  WriteLn(StrToInt('42') + 1, ' ', StrToInt(' -7'), ' ', StrToInt('$ff'), ' ', StrToIntDef('abc', -1), ' ', StrToIntDef('12', -1));
  WriteLn(StrToInt64('12345678901'), ' ', StrToInt64Def('x', 5));
  d := StrToFloat('3.25');
  WriteLn(FloatToStr(d), ' ', FloatToStr(d * 2), ' ', FloatToStr(StrToFloat('-1e3')), ' ', FloatToStr(StrToFloatDef('bad', 0.5)));
  WriteLn(FloatToStr(0.1), ' ', FloatToStr(1 / 3), ' ', FloatToStr(2 / 3), ' ', FloatToStr(100), ' ', FloatToStr(1e15), ' ', FloatToStr(123456789012345.0));
  WriteLn(FloatToStr(0.00001), ' ', FloatToStr(0.000001), ' ', FloatToStr(-2.5e-8), ' ', FloatToStr(1.5e300), ' ', FloatToStr(0));
  WriteLn(FormatFloat('0.00', 3.14159), ' ', FormatFloat('#,##0.00', 1234567.891), ' ', FormatFloat('0.###', 2.5), ' ', FormatFloat('000', 7));
  WriteLn(FormatFloat('0.00;(0.00)', -5), ' ', FormatFloat('0.00E+00', 12345), ' ', FormatFloat('#.##', 0.5), ' ', FormatFloat('#,##0', 1234567));
  WriteLn(FormatFloat('0', 2.5), ' ', FormatFloat('0', 3.5), ' ', FormatFloat('0.00', 1.005), ' ', FormatFloat('0.00', 0.125), ' ', FormatFloat('#,##0.00', -1234.5));
  WriteLn(FormatFloat('"$"#,##0.00', 1234.5), ' ', FormatFloat('0.0', 0), ' ', FormatFloat('00.000', 3.14159), ' ', FormatFloat('#', 123.4));
  WriteLn(Format('%d|%5d|%-5d|%.3d|%s|%10s|%-10s|', [42, 42, 42, 7, 'ab', 'ab', 'ab']));
  WriteLn(Format('%f|%.3f|%8.2f|%-8.2f|%n|%.0n|', [3.14159, 3.14159, 3.14159, 2.5, 1234567.891, 1234567.891]));
  WriteLn(Format('%e|%.3e|%g|%x|%.4x|%u|%%|', [1234.5678, 1234.5678, 1234.5678, 255, 255, 42]));
  WriteLn(Format('%0:s-%1:s-%0:s', ['a', 'b']), ' ', Format('%*d|%.*f', [5, 3, 2, 1.23456]), ' ', Format('%s', ['']));
  WriteLn(Format('%d items cost %.2f (%s)', [3, 9.5, 'ok']));
  WriteLn(Chr(72), Chr(105), ' ', Ord('A'), ' ', StringOfChar('-', 5), ' ', StringOfChar('*', 0), '|');
  WriteLn(CompareText('abc', 'ABD'), ' ', CompareText('b', 'A'), ' ', CompareStr('a', 'B'), ' ', CompareStr('abc', 'abc'));
  WriteLn(SameText('Hola', 'HOLA'), ' ', SameText('a', 'b'), ' ', AnsiCompareText('a', 'B'));
  WriteLn(LeftStr('abcdef', 3), ' ', RightStr('abcdef', 2), ' ', MidStr('abcdef', 2, 3), ' ', ReverseString('abc'));
  WriteLn(BoolToStr(True), ' ', BoolToStr(False), ' ', BoolToStr(True, True), ' ', StrToBool('true'), ' ', StrToBool('0'));
  WriteLn(LastDelimiter('.', 'a.b.c'), ' ', ExtractFileExt('report.final.pdf'), ' ', ChangeFileExt('report.txt', '.csv'));
  WriteLn(ExtractFileName('/tmp/data/file.txt'), ' ', ExtractFilePath('/tmp/data/file.txt'));
  s := '';
  for i := 1 to 5 do s := s + IntToStr(i) + ',';
  WriteLn(s, ' ', Length(s));
  s := 'abc';
  s := s + s;
  WriteLn(s);
  WriteLn(UpperCase(Copy('abcdef', 2, 3)) + LowerCase('XYZ'));
  WriteLn(Length(''), ' ', Length('a'), ' ', Pos('c', 'abc') > 0);
  Val('123', i, code); WriteLn(i, ' ', code);
  Val('12x4', i, code); WriteLn(code);
  Val('2.75', d, code); WriteLn(FloatToStr(d), ' ', code);
  Str(42, s); Str(3.14159:0:2, t); WriteLn(s, ' ', t);
  Str(-7:5, s); WriteLn('[', s, ']');
end.
