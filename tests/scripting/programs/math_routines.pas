program math_routines;
{$mode delphi}
// Rounding and arithmetic routines; reals are printed through FloatToStr or
// a Double variable so that no Extended formatting is involved.
uses SysUtils, Math;

var
  d: Double;
  i: Integer;
  i64: Int64;

procedure Show(const Title: string; Value: Double);
begin
  WriteLn(Title, ' ', FloatToStr(Value));
end;

begin
  // Round halves to even (banker's rounding)
  WriteLn(Round(0.5), ' ', Round(1.5), ' ', Round(2.5), ' ', Round(3.5), ' ', Round(-2.5), ' ', Round(-3.5), ' ', Round(2.6), ' ', Round(-2.4));
  WriteLn(Trunc(2.9), ' ', Trunc(-2.9), ' ', Ceil(2.1), ' ', Ceil(-2.1), ' ', Floor(2.9), ' ', Floor(-2.1));
  Show('frac', Frac(2.75));
  Show('frac neg', Frac(-2.75));
  Show('int', Int(-2.75));
  Show('sqrt', Sqrt(2));
  Show('sqr', Sqr(1.5));
  Show('power', Power(2, 10));
  Show('power frac', Power(9, 0.5));
  Show('exp', Exp(1));
  Show('ln', Ln(10));
  Show('pi', Pi);
  Show('sin', Sin(Pi / 6));
  Show('arctan', ArcTan(1) * 4);
  WriteLn(Abs(-7), ' ', Abs(7), ' ', Sqr(-4));
  d := Abs(-2.5); WriteLn(d);
  WriteLn(Max(3, 9), ' ', Min(3, 9), ' ', Max(-1, -5));
  Show('max real', Max(2.5, 1.5));
  Show('min real', Min(2.5, 1.5));
  Show('roundto', RoundTo(1234.5678, -2));
  Show('roundto tens', RoundTo(1234.5678, 1));
  Show('simpleroundto', SimpleRoundTo(2.345, -2));
  WriteLn(Odd(3), ' ', Odd(4), ' ', Sign(-3.5), ' ', Sign(0.0));
  i := 7;
  d := i / 2;
  Show('div real', d);
  WriteLn(i div 2, ' ', i mod 2, ' ', -i div 2, ' ', -i mod 2);
  i64 := 1;
  for i := 1 to 62 do i64 := i64 * 2;
  WriteLn(i64, ' ', i64 div 1000000007);
  d := 0.1 + 0.2;
  WriteLn(d = 0.3, ' ', Abs(d - 0.3) < 1e-12, ' ', FloatToStr(d));
  d := 1e-3;
  Show('small', d * d);
  Show('big', 2e10 * 3e10);
  WriteLn(InRange(5, 1, 10), ' ', InRange(11, 1, 10));
  WriteLn(FloatToStr(Round(2.675 * 100) / 100));
end.
