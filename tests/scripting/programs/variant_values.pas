program variant_values;
{$mode delphi}
// Variant values: conversions, arithmetic that reads strings as numbers, Null.
uses SysUtils, Variants;

var
  v, w: Variant;
  i: Integer;
  s: string;
  d: Double;
begin
  v := 42;
  i := v;
  s := v;
  WriteLn(i + 1, ' ', s + '!', ' ', v = 42, ' ', VarToStr(v));
  v := '12';
  WriteLn(v + 1, ' ', v * 2);
  v := 3;
  w := '4';
  WriteLn(v + w, ' ', v * w, ' ', v - w);
  v := 'abc';
  w := 'def';
  WriteLn(v + w, ' ', Length(VarToStr(v)));
  v := 2.5;
  d := v * 2;
  WriteLn(FloatToStr(d), ' ', VarToStr(v));
  v := True;
  WriteLn(v, ' ', VarToStr(v));
  v := Null;
  WriteLn(VarIsNull(v), ' ', VarIsEmpty(v), ' [', VarToStr(v), ']');
  v := Unassigned;
  WriteLn(VarIsNull(v), ' ', VarIsEmpty(v));
  v := 10;
  if v > 5 then WriteLn('greater');
  v := 'text';
  if v = 'text' then WriteLn('equal text');
  v := 7;
  case Integer(v) of
    7: WriteLn('seven');
  end;
  v := 'x';
  v := v + 'y' + IntToStr(3);
  WriteLn(v);
  try
    v := 'abc';
    i := v;
  except
    on E: Exception do WriteLn('conversion failed: ', E.ClassName);
  end;
end.
