program case_strings;
{$mode objfpc}{$H+}
// case over strings; the compiled language accepts it only outside its
// Delphi mode, hence the mode of this program.
uses SysUtils;

function Command(const S: string): Integer;
begin
  case S of
    'start': Result := 1;
    'stop', 'halt': Result := 2;
    'a'..'f': Result := 3;
  else
    Result := 0;
  end;
end;

var
  Words: array[0..6] of string = ('start', 'stop', 'halt', 'b', 'other', 'Start', '');
  i: Integer;
begin
  for i := Low(Words) to High(Words) do
    WriteLn('"', Words[i], '" -> ', Command(Words[i]));
end.
