program dates;
{$mode delphi}
// TDateTime routines with the interpreter's fixed formats: dd/mm/yyyy and hh:nn:ss.
uses SysUtils, DateUtils;

var
  d, t, dt: TDateTime;
  y, m, dd, h, n, sec, ms: Word;
begin
{$IFDEF FPC}
  // the formats the interpreter uses on every machine
  FormatSettings.ShortDateFormat := 'dd/mm/yyyy';
  FormatSettings.DateSeparator := '/';
  FormatSettings.LongTimeFormat := 'hh:nn:ss';
  FormatSettings.ShortTimeFormat := 'hh:nn';
  FormatSettings.TimeSeparator := ':';
{$ENDIF}
  d := EncodeDate(2024, 3, 5);
  WriteLn(d:0:0, ' ', DateToStr(d), ' ', FormatDateTime('yyyy-mm-dd', d));
  t := EncodeTime(13, 4, 5, 250);
  dt := d + t;
  WriteLn(FormatDateTime('yyyy-mm-dd hh:nn:ss.zzz', dt));
  WriteLn(FormatDateTime('d/m/yy h:n:s', dt), ' | ', FormatDateTime('dddd dd mmmm yyyy', dt));
  WriteLn(FormatDateTime('ddd mmm', dt), ' | ', FormatDateTime('hh:mm am/pm', dt), ' | ', FormatDateTime('h AM/PM', d));
  WriteLn(FormatDateTime('"Date:" dd/mm/yyyy', dt), ' | ', FormatDateTime('c', dt), ' | ', FormatDateTime('c', d));
  WriteLn(DateTimeToStr(dt), ' | ', DateTimeToStr(d), ' | ', TimeToStr(t));
  DecodeDate(dt, y, m, dd);
  DecodeTime(dt, h, n, sec, ms);
  WriteLn(y, ' ', m, ' ', dd, ' ', h, ' ', n, ' ', sec, ' ', ms);
  WriteLn(DayOfWeek(d), ' ', DayOfTheWeek(d), ' ', DayOfWeek(EncodeDate(2024, 3, 10)));
  WriteLn(DateToStr(IncMonth(EncodeDate(2024, 1, 31), 1)), ' ', DateToStr(IncMonth(d, -3)), ' ', DateToStr(IncMonth(d, 12)));
  WriteLn(DateToStr(IncDay(d, 30)), ' ', DateToStr(IncYear(EncodeDate(2024, 2, 29), 1)), ' ', DateToStr(d - 5));
  WriteLn(DaysBetween(EncodeDate(2024, 12, 25), d), ' ', IsLeapYear(2024), ' ', IsLeapYear(1900), ' ', DaysInMonth(EncodeDate(2023, 2, 1)));
  WriteLn(YearOf(dt), ' ', MonthOf(dt), ' ', DayOf(dt), ' ', HourOf(dt), ' ', MinuteOf(dt), ' ', SecondOf(dt));
  WriteLn(DateToStr(StrToDate('25/12/2023')), ' ', FormatDateTime('yyyy-mm-dd', StrToDate('1/2/2020')));
  WriteLn(FormatDateTime('yyyy-mm-dd hh:nn', StrToDateTime('31/01/2024 08:30')));
  WriteLn(FormatDateTime('hh:nn:ss', StrToTime('23:59:58')));
  WriteLn(DateToStr(StartOfTheMonth(d)), ' ', DateToStr(EndOfTheMonth(d)), ' ', FormatDateTime('hh:nn:ss', EndOfTheMonth(d)));
  WriteLn(d > EncodeDate(2024, 1, 1), ' ', Trunc(dt) = Trunc(d), ' ', Frac(dt) > 0.5);
  WriteLn(EncodeDate(1899, 12, 30):0:0, ' ', EncodeDate(2000, 1, 1):0:0, ' ', DateToStr(0));
  try
    d := EncodeDate(2023, 2, 29);
  except
    on E: EConvertError do WriteLn('invalid date rejected');
  end;
  try
    d := StrToDate('31/02/2024');
  except
    on E: EConvertError do WriteLn(E.Message);
  end;
end.
