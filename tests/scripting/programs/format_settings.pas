program format_settings;
{$mode delphi}
// FormatSettings and the older global variables: what a script sets is what
// Format, FormatFloat, FloatToStr, StrToFloat and the date routines use.
uses SysUtils;

procedure Show(const Title, Value: string);
begin
  WriteLn(Title, ' [', Value, ']');
end;

procedure ShowFloat(const Title: string; const Text: string);
var
  d: Double;
begin
  if TryStrToFloat(Text, d) then
    WriteLn(Title, ' ', Round(d * 1000))
  else
    WriteLn(Title, ' rejected');
end;

var
  d, t, dt: TDateTime;
  Saved: TFormatSettings;
begin
{$IFDEF FPC}
  // the interpreter writes the currency string before the amount
  FormatSettings.CurrencyFormat := 0;
{$ENDIF}
  // the same starting point for every run
  FormatSettings.DecimalSeparator := '.';
  FormatSettings.ThousandSeparator := ',';
  FormatSettings.DateSeparator := '/';
  FormatSettings.TimeSeparator := ':';
  FormatSettings.ShortDateFormat := 'dd/mm/yyyy';
  FormatSettings.LongDateFormat := 'dddd d mmmm yyyy';
  FormatSettings.ShortTimeFormat := 'hh:nn';
  FormatSettings.LongTimeFormat := 'hh:nn:ss';
  FormatSettings.CurrencyString := '$';
  d := EncodeDate(2024, 3, 5);
  t := EncodeTime(13, 4, 5, 0);
  dt := d + t;
  Show('FloatToStr point', FloatToStr(1234.5));
  Show('Format point', Format('%.2f|%n|%m', [1234.5, 1234.5, 1234.5]));
  Show('DateToStr', DateToStr(d));
  Show('TimeToStr', TimeToStr(t));
  Show('FormatDateTime c', FormatDateTime('c', dt));
  Saved := FormatSettings;
  FormatSettings.DecimalSeparator := ',';
  FormatSettings.ThousandSeparator := '.';
  Show('field read', FormatSettings.DecimalSeparator + FormatSettings.ThousandSeparator);
  Show('global read', DecimalSeparator + ThousandSeparator);
  Show('copy unchanged', Saved.DecimalSeparator);
  Show('FloatToStr comma', FloatToStr(1234.5));
  Show('FloatToStr whole', FloatToStr(7));
  Show('Format f', Format('%.2f', [1234.5]));
  Show('Format n', Format('%n', [1234567.891]));
  Show('Format g', Format('%g', [0.25]));
  Show('Format e', Format('%.3e', [1234.5]));
  Show('FormatFloat grouped', FormatFloat('#,##0.00', 1234567.5));
  Show('FormatFloat plain', FormatFloat('0.000', 3.14159));
  Show('FormatFloat literal point', FormatFloat('0.0 "km."', 2.5));
  ShowFloat('StrToFloat comma', '2,5');
  ShowFloat('StrToFloat point', '2.5');
  ShowFloat('StrToFloat exponent', '1,5E3');
  FormatSettings.CurrencyString := 'EUR ';
  Show('Format m', Format('%m', [12.5]));
  DecimalSeparator := '.';
  ThousandSeparator := ' ';
  Show('global write', FormatSettings.DecimalSeparator + '|' + FormatSettings.ThousandSeparator + '|');
  Show('FloatToStr after global', FloatToStr(0.5));
  Show('Format n spaced', Format('%.1n', [9876543.21]));
  FormatSettings.DecimalSeparator := '.';
  Show('back to point', FloatToStr(2.25) + ' ' + FormatFloat('#,##0.0', 1234.56));
  DateSeparator := '-';
  Show('DateToStr dash', DateToStr(d));
  ShortDateFormat := 'yyyy/mm/dd';
  Show('ShortDateFormat global', DateToStr(d) + ' ' + FormatSettings.ShortDateFormat);
  FormatSettings.ShortDateFormat := 'd.m.yy';
  Show('ShortDateFormat field', DateToStr(d) + ' ' + ShortDateFormat);
  FormatSettings.DateSeparator := '.';
  FormatSettings.ShortDateFormat := 'dd/mm/yyyy';
  Show('StrToDate dotted', FormatDateTime('yyyy-mm-dd', StrToDate('24.12.2023')));
  Show('FormatDateTime slash', FormatDateTime('dd/mm/yyyy', d));
  FormatSettings.TimeSeparator := '.';
  Show('TimeToStr dotted', TimeToStr(t));
  Show('FormatDateTime colon', FormatDateTime('hh:nn', t));
  FormatSettings.LongTimeFormat := 'hh:nn';
  Show('LongTimeFormat', TimeToStr(t));
  FormatSettings.ShortTimeFormat := 'h:n';
  Show('ShortTimeFormat t', FormatDateTime('t', t));
  Show('LongTimeFormat tt', FormatDateTime('tt', t));
  Show('ShortDateFormat ddddd', FormatDateTime('ddddd', d));
  FormatSettings.LongDateFormat := 'd mmmm yyyy';
  Show('LongDateFormat dddddd', FormatDateTime('dddddd', d));
  Show('FormatDateTime c changed', FormatDateTime('c', dt));
  FormatSettings := Saved;
  Show('restored', FloatToStr(1.5) + ' ' + DateToStr(d) + ' ' + TimeToStr(t) + ' ' + CurrencyString);
end.
