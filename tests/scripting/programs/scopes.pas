program scopes;
{$mode delphi}
{$J+}
// Name visibility: shadowing, with, constant expressions, initialised
// globals and typed constants that keep their value between calls.
uses SysUtils, Classes;

type
  TInner = record
    Value: Integer;
    Text: string;
  end;
  TOuter = record
    Value: Integer;
    Inner: TInner;
  end;

const
  Base = 10;
  Derived = Base * 3 + Ord('A') - 65;
  Title = 'Total' + ': ';
  Limits: array[0..1] of Integer = (Base, Derived);

var
  Value: Integer = 5;
  Outer: TOuter;
  Name: string;

function NextId: Integer;
const
  Last: Integer = 0;
begin
  Last := Last + 1;
  Result := Last;
end;

procedure Shadow;
var
  Value: Integer;
begin
  Value := 99;
  WriteLn('local ', Value);
end;

procedure Param(Value: Integer);
  procedure Inner;
  var
    Name: string;
  begin
    Name := 'inner';
    WriteLn(Name, ' sees ', Value);
  end;
begin
  Inner;
  WriteLn('global name still ', Name);
end;

begin
  Name := 'global';
  WriteLn(Derived, ' ', Title, Limits[1], ' ', Value);
  Shadow;
  WriteLn('global ', Value);
  Param(7);
  WriteLn(NextId, ' ', NextId, ' ', NextId);

  Outer.Value := 1;
  Outer.Inner.Value := 2;
  with Outer do
  begin
    WriteLn(Value);
    with Inner do
    begin
      WriteLn(Value);
      Text := 'set through with';
    end;
    Value := Value + 10;
  end;
  WriteLn(Outer.Value, ' ', Outer.Inner.Text);
  with Outer, Inner do
  begin
    Value := 50; // the innermost with wins: Inner.Value
    WriteLn(Outer.Value, ' ', Outer.Inner.Value);
  end;
  with TStringList.Create do
  try
    Add(Name);
    Add(IntToStr(Value));
    WriteLn(CommaText, ' ', Count);
  finally
    Free;
  end;
end.
