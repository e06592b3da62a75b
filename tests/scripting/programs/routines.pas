program routines;
{$mode delphi}
// Procedures and functions: parameter modes, nested routines, forward
// declarations, Result and the function name, Exit, recursion, defaults.
uses SysUtils;

var
  Counter: Integer;

procedure Show(const Title: string; Value: Integer);
begin
  WriteLn(Title, ' = ', Value);
end;

procedure Bump(var X: Integer; By: Integer = 1);
begin
  X := X + By;
end;

procedure Twice(X: Integer);
begin
  X := X * 2; // a value parameter: the caller's variable stays
  Show('inside', X);
end;

function Square(X: Integer): Integer;
begin
  Square := X * X; // the function name as its result
end;

function Max3(A, B, C: Integer): Integer;
begin
  Result := A;
  if B > Result then Result := B;
  if C > Result then Result := C;
end;

function IsEven(N: Integer): Boolean; forward;

function IsOdd(N: Integer): Boolean;
begin
  if N = 0 then Result := False else Result := IsEven(N - 1);
end;

function IsEven(N: Integer): Boolean;
begin
  if N = 0 then Result := True else Result := IsOdd(N - 1);
end;

function FindFirst(const S: string; C: Char): Integer;
var
  i: Integer;
begin
  Result := -1;
  for i := 1 to Length(S) do
    if S[i] = C then
    begin
      Result := i;
      Exit;
    end;
end;

function Sign(X: Integer): Integer;
begin
  if X < 0 then Exit(-1);
  if X = 0 then Exit(0);
  Result := 1;
end;

function Outer(N: Integer): Integer;
var
  Total: Integer;

  procedure Add(K: Integer);
  begin
    Total := Total + K * N; // reaches the enclosing routine's variables
    Inc(Counter);
  end;

  function Deeper: Integer;
    function Deepest: Integer;
    begin
      Result := Total + N;
    end;
  begin
    Result := Deepest * 2;
  end;

var
  i: Integer;
begin
  Total := 0;
  for i := 1 to 3 do Add(i);
  Result := Deeper;
end;

function Fib(N: Integer): Int64;
begin
  if N < 2 then Result := N else Result := Fib(N - 1) + Fib(N - 2);
end;

function Ackermann(M, N: Integer): Integer;
begin
  if M = 0 then Result := N + 1
  else if N = 0 then Result := Ackermann(M - 1, 1)
  else Result := Ackermann(M - 1, Ackermann(M, N - 1));
end;

procedure SwapStrings(var A, B: string);
var
  T: string;
begin
  T := A; A := B; B := T;
end;

function Sum(const Values: array of Integer): Integer;
var
  i: Integer;
begin
  Result := 0;
  for i := Low(Values) to High(Values) do Result := Result + Values[i];
end;

procedure Greet(const Name: string; const Greeting: string = 'Hello');
begin
  WriteLn(Greeting, ', ', Name);
end;

var
  a, b: Integer;
  s1, s2: string;
begin
  a := 10;
  Bump(a); Show('bumped', a);
  Bump(a, 5); Show('bumped by 5', a);
  Twice(a); Show('after Twice', a);
  Show('square', Square(7));
  Show('max', Max3(3, 9, 4));
  WriteLn(IsOdd(7), ' ', IsEven(7), ' ', IsEven(10));
  Show('first o', FindFirst('hello world', 'o'));
  Show('first z', FindFirst('hello', 'z'));
  WriteLn(Sign(-5), ' ', Sign(0), ' ', Sign(8));
  Counter := 0;
  Show('outer', Outer(2));
  Show('counter', Counter);
  Show('fib 20', Fib(20));
  Show('ackermann', Ackermann(2, 3));
  s1 := 'left'; s2 := 'right';
  SwapStrings(s1, s2);
  WriteLn(s1, ' ', s2);
  Show('sum', Sum([1, 2, 3, 4, 5]));
  Show('sum empty', Sum([]));
  Greet('Ana');
  Greet('Luis', 'Buenos dias');
  b := Square(Square(2)) + Max3(1, 2, 3) * 2;
  Show('b', b);
end.
