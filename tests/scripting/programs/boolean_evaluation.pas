program boolean_evaluation;
{$mode delphi}
{$B+}
// Boolean expressions are evaluated completely: both operands of "and" and
// "or" run even when the first already decides the result.
uses SysUtils;

var
  Calls: string;

function Check(const Name: string; Value: Boolean): Boolean;
begin
  Calls := Calls + Name;
  Result := Value;
end;

var
  b: Boolean;
  i: Integer;
begin
  Calls := '';
  b := Check('a', False) and Check('b', True);
  WriteLn(b, ' ', Calls);
  Calls := '';
  b := Check('a', True) or Check('b', False);
  WriteLn(b, ' ', Calls);
  Calls := '';
  if Check('x', False) and Check('y', False) and Check('z', True) then WriteLn('never');
  WriteLn(Calls);
  Calls := '';
  b := not Check('n', True) or (Check('p', True) and Check('q', False)) xor Check('r', True);
  WriteLn(b, ' ', Calls);
  Calls := '';
  i := 0;
  while Check('w', i < 2) and Check('v', True) do Inc(i);
  WriteLn(i, ' ', Calls);
  WriteLn((1 < 2) and (2 < 3), ' ', (1 > 2) or (2 > 3), ' ', not (1 = 1), ' ', True and not False);
  WriteLn(5 and 3, ' ', 5 or 3, ' ', 5 xor 3);
end.
