program string_utils;
{$mode delphi}
// StrUtils and SysUtils text routines: one case per line, edge cases
// included (empty texts, counts out of range, letter case, missing parts).
uses SysUtils, Math, StrUtils, Classes;

procedure Show(const Title, Value: string);
begin
  WriteLn(Title, ' [', Value, ']');
end;

procedure ShowBool(const Title: string; Value: Boolean);
begin
  WriteLn(Title, ' ', Value);
end;

procedure ShowInt(const Title: string; Value: Integer);
begin
  WriteLn(Title, ' ', Value);
end;

var
  Parts: TStringArray;
  i, n: Integer;
  d: Double;
  dt: TDateTime;
  s: string;
begin
{$IFDEF FPC}
  FormatSettings.ShortDateFormat := 'dd/mm/yyyy';
  FormatSettings.DateSeparator := '/';
{$ENDIF}
  Show('AnsiReplaceStr', AnsiReplaceStr('a-b-A-b', 'b', 'x'));
  Show('AnsiReplaceStr case', AnsiReplaceStr('Bob bob', 'BOB', 'x'));
  Show('AnsiReplaceStr empty old', AnsiReplaceStr('abc', '', 'x'));
  Show('AnsiReplaceText', AnsiReplaceText('Bob bob BOB', 'bob', 'x'));
  Show('AnsiReplaceText grows', AnsiReplaceText('aAa', 'a', 'aa'));
  ShowBool('AnsiContainsStr', AnsiContainsStr('Hello', 'ell'));
  ShowBool('AnsiContainsStr case', AnsiContainsStr('Hello', 'ELL'));
  ShowBool('AnsiContainsStr empty', AnsiContainsStr('Hello', ''));
  ShowBool('AnsiContainsText', AnsiContainsText('Hello', 'ELL'));
  ShowBool('AnsiStartsStr', AnsiStartsStr('He', 'Hello'));
  ShowBool('AnsiStartsStr case', AnsiStartsStr('he', 'Hello'));
  ShowBool('AnsiStartsStr empty', AnsiStartsStr('', 'Hello'));
  ShowBool('AnsiStartsText', AnsiStartsText('he', 'Hello'));
  ShowBool('AnsiStartsText longer', AnsiStartsText('Hello!', 'Hello'));
  ShowBool('AnsiEndsStr', AnsiEndsStr('lo', 'Hello'));
  ShowBool('AnsiEndsStr case', AnsiEndsStr('LO', 'Hello'));
  ShowBool('AnsiEndsText', AnsiEndsText('LO', 'Hello'));
  ShowBool('AnsiEndsText empty', AnsiEndsText('', 'Hello'));
  ShowInt('AnsiIndexStr', AnsiIndexStr('b', ['a', 'b', 'c']));
  ShowInt('AnsiIndexStr case', AnsiIndexStr('B', ['a', 'b', 'c']));
  ShowInt('AnsiIndexStr first', AnsiIndexStr('a', ['a', 'b', 'a']));
  ShowInt('AnsiIndexText', AnsiIndexText('B', ['a', 'b', 'c']));
  ShowBool('AnsiMatchStr', AnsiMatchStr('c', ['a', 'b', 'c']));
  ShowBool('AnsiMatchStr case', AnsiMatchStr('C', ['a', 'b', 'c']));
  ShowBool('AnsiMatchText', AnsiMatchText('C', ['a', 'b', 'c']));
  Show('LeftStr', LeftStr('abcdef', 3));
  Show('LeftStr too many', LeftStr('abc', 10));
  Show('LeftStr negative', LeftStr('abc', -1));
  Show('RightStr', RightStr('abcdef', 2));
  Show('RightStr too many', RightStr('abc', 10));
  Show('RightStr zero', RightStr('abc', 0));
  Show('MidStr', MidStr('abcdef', 2, 3));
  Show('MidStr past end', MidStr('abcdef', 5, 10));
  Show('MidStr start 0', MidStr('abcdef', 0, 2));
  Show('DupeString', DupeString('ab', 3));
  Show('DupeString zero', DupeString('ab', 0));
  Show('ReverseString', ReverseString('abc d'));
  Show('ReverseString empty', ReverseString(''));
  ShowInt('PosEx', PosEx('a', 'banana', 3));
  ShowInt('PosEx default', PosEx('an', 'banana'));
  ShowInt('PosEx past end', PosEx('a', 'banana', 10));
  ShowInt('PosEx zero', PosEx('a', 'banana', 0));
  ShowInt('PosEx missing', PosEx('x', 'banana', 1));
  Show('IfThen string', IfThen(True, 'yes', 'no'));
  Show('IfThen string false', IfThen(False, 'yes', 'no'));
  Show('IfThen string default', IfThen(False, 'yes'));
  ShowInt('IfThen integer', IfThen(True, 1, 2));
  ShowInt('IfThen integer false', IfThen(False, 1, 2));
  WriteLn('IfThen real ', FloatToStr(IfThen(False, 1.5, 2.5)));
  Parts := SplitString('a,b,,c', ',');
  WriteLn('SplitString ', Length(Parts), ' [', Parts[0], '|', Parts[1], '|', Parts[2], '|', Parts[3], ']');
  Parts := SplitString('', ',');
  WriteLn('SplitString empty ', Length(Parts));
  Parts := SplitString('a,', ',');
  WriteLn('SplitString trailing ', Length(Parts));
  Show('StringReplace first', StringReplace('a-b-c', '-', '+', []));
  Show('StringReplace all', StringReplace('a-b-c', '-', '+', [rfReplaceAll]));
  Show('StringReplace ignore case', StringReplace('Cat cat', 'CAT', 'dog', [rfIgnoreCase]));
  Show('StringReplace both', StringReplace('Cat cat CAT', 'cat', 'dog', [rfReplaceAll, rfIgnoreCase]));
  Show('StringReplace overlapping', StringReplace('aaaa', 'aa', 'b', [rfReplaceAll]));
  Show('Trim', Trim(#9'  a b '#13#10));
  Show('TrimLeft', TrimLeft('  a  '));
  Show('TrimRight', TrimRight('  a  '));
  Show('Trim blank', Trim('   '));
  ShowInt('CompareText equal', CompareText('ABC', 'abc'));
  ShowBool('CompareText less', CompareText('abc', 'abd') < 0);
  ShowBool('CompareText shorter', CompareText('ab', 'abc') < 0);
  ShowBool('SameText', SameText('Hola', 'HOLA'));
  ShowBool('SameText different', SameText('Hola', 'Hol'));
  Show('QuotedStr', QuotedStr('it''s'));
  Show('AnsiQuotedStr', AnsiQuotedStr('say "hi"', '"'));
  Show('AnsiQuotedStr empty', AnsiQuotedStr('', '*'));
  Show('AnsiDequotedStr', AnsiDequotedStr('"say ""hi"""', '"'));
  Show('AnsiDequotedStr unquoted', AnsiDequotedStr('plain', '"'));
  Show('AnsiDequotedStr other quote', AnsiDequotedStr('''x''', '"'));
  Show('IncludeTrailingPathDelimiter', IncludeTrailingPathDelimiter('/tmp'));
  Show('IncludeTrailingPathDelimiter kept', IncludeTrailingPathDelimiter('/tmp/'));
  Show('ExtractFileName', ExtractFileName('/var/data/report.final.txt'));
  Show('ExtractFileName bare', ExtractFileName('report.txt'));
  Show('ExtractFileExt', ExtractFileExt('/var/data/report.final.txt'));
  Show('ExtractFileExt none', ExtractFileExt('/var/data.d/report'));
  Show('ChangeFileExt', ChangeFileExt('/var/report.txt', '.csv'));
  Show('ChangeFileExt none', ChangeFileExt('/var/report', '.csv'));
  Show('ChangeFileExt drop', ChangeFileExt('report.txt', ''));
  n := -1;
  ShowBool('TryStrToInt', TryStrToInt(' 42', n));
  ShowInt('TryStrToInt value', n);
  ShowBool('TryStrToInt hex', TryStrToInt('$1F', n));
  ShowInt('TryStrToInt hex value', n);
  n := 7;
  ShowBool('TryStrToInt bad', TryStrToInt('4x', n));
  ShowInt('TryStrToInt bad keeps', n);
  ShowBool('TryStrToInt empty', TryStrToInt('', n));
  ShowBool('TryStrToFloat', TryStrToFloat('2.5e2', d));
  WriteLn('TryStrToFloat value ', FloatToStr(d));
  ShowBool('TryStrToFloat bad', TryStrToFloat('2.5x', d));
  ShowBool('TryStrToDate', TryStrToDate('25/12/2023', dt));
  WriteLn('TryStrToDate value ', FormatDateTime('yyyy-mm-dd', dt));
  ShowBool('TryStrToDate bad', TryStrToDate('31/02/2023', dt));
  ShowBool('TryStrToDate text', TryStrToDate('tomorrow', dt));
  ShowInt('StrToIntDef', StrToIntDef('12', -1));
  ShowInt('StrToIntDef bad', StrToIntDef('1.5', -1));
  ShowInt('StrToIntDef negative', StrToIntDef('-8', 0));
  WriteLn('StrToFloatDef ', FloatToStr(StrToFloatDef('1.25', 0)));
  WriteLn('StrToFloatDef bad ', FloatToStr(StrToFloatDef('1,25', -1)));
  s := '';
  for i := 0 to 2 do s := s + IntToStr(i);
  Show('loop', s);
end.
