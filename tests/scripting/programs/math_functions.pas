program math_functions;
{$mode delphi}
// Math unit routines, one case per line; reals go through Double and
// FloatToStr so that no Extended formatting is involved.
uses SysUtils, Math;

procedure Show(const Title: string; Value: Double);
begin
  WriteLn(Title, ' ', FloatToStr(Value));
end;

procedure ShowInt(const Title: string; Value: Int64);
begin
  WriteLn(Title, ' ', Value);
end;

procedure ShowBool(const Title: string; Value: Boolean);
begin
  WriteLn(Title, ' ', Value);
end;

var
  a, b, x, tiny: Double;
  i, j: Integer;
  big: Int64;
begin
  i := 3;
  j := -7;
  a := 2.5;
  b := -1.25;
  big := 5000000000;
  ShowInt('Min integers', Min(i, j));
  ShowInt('Max integers', Max(i, j));
  ShowInt('Max int64', Max(big, Int64(i)));
  ShowInt('Min int64', Min(big, Int64(-big)));
  Show('Min reals', Min(a, b));
  Show('Max reals', Max(a, b));
  Show('Max equal', Max(a, a));
  Show('Power', Power(2, 10));
  Show('Power fraction', Power(9, 0.5));
  Show('Power negative exponent', Power(2, -2));
  Show('Power zero', Power(0, 0));
  Show('Power negative base', Power(-2, 3));
  ShowInt('Ceil', Ceil(2.1));
  ShowInt('Ceil negative', Ceil(-2.9));
  ShowInt('Ceil whole', Ceil(3.0));
  ShowInt('Floor', Floor(2.9));
  ShowInt('Floor negative', Floor(-2.1));
  ShowInt('Floor whole', Floor(-3.0));
  // Double arguments, so that fpc takes the Double overloads
  x := 1234.5678;
  Show('RoundTo hundredths', RoundTo(x, -2));
  Show('RoundTo tens', RoundTo(x, 1));
  Show('RoundTo half even', RoundTo(a, 0));
  x := 3.5;
  Show('RoundTo half even odd', RoundTo(x, 0));
  x := -1.235;
  Show('RoundTo negative', RoundTo(x, -2));
  x := 0.25;
  Show('RoundTo tenths half', RoundTo(x, -1));
  x := 2.345;
  Show('SimpleRoundTo default', SimpleRoundTo(x));
  Show('SimpleRoundTo half up', SimpleRoundTo(a, 0));
  Show('SimpleRoundTo negative', SimpleRoundTo(-a, 0));
  x := 1250;
  Show('SimpleRoundTo hundreds', SimpleRoundTo(x, 2));
  x := 1.23456;
  Show('SimpleRoundTo thousandths', SimpleRoundTo(x, -3));
  x := -0.005;
  Show('SimpleRoundTo negative half', SimpleRoundTo(x));
  tiny := 1e-13;
  ShowBool('IsZero zero', IsZero(a - a));
  ShowBool('IsZero tiny', IsZero(tiny));
  tiny := 1e-11;
  ShowBool('IsZero small', IsZero(tiny));
  ShowBool('IsZero epsilon', IsZero(b / 100, 0.1));
  ShowBool('IsZero epsilon exceeded', IsZero(b, 0.1));
  ShowInt('IfThen integer', IfThen(i > 0, 10, 20));
  ShowInt('IfThen integer false', IfThen(i < 0, 10, 20));
  ShowInt('IfThen integer default', IfThen(i < 0, 10));
  Show('IfThen real', IfThen(a > 0, a, b));
  Show('IfThen real false', IfThen(a < 0, a, b));
  ShowInt('Ceil of division', Ceil(i / 2));
  ShowInt('Floor of division', Floor(j / 2));
  x := 1.96;
  Show('Power of RoundTo', Power(RoundTo(x, -1), 2));
end.
