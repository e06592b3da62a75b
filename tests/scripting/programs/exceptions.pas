program exceptions;
{$mode delphi}
// try/except, try/finally, on E: Class do, else, raise and re-raise.
uses SysUtils;

var
  Log: string;

procedure Note(const S: string);
begin
  Log := Log + S + ';';
end;

function ParseOr(const S: string; Default: Integer): Integer;
begin
  try
    Result := StrToInt(S);
  except
    on E: EConvertError do
    begin
      WriteLn('  convert: ', E.Message);
      Result := Default;
    end;
  end;
end;

procedure Fail(const Why: string);
begin
  raise Exception.Create(Why);
end;

procedure Cleanup(Depth: Integer);
begin
  try
    Note('enter ' + IntToStr(Depth));
    if Depth = 0 then Fail('bottom');
    Cleanup(Depth - 1);
  finally
    Note('leave ' + IntToStr(Depth));
  end;
end;

function WithExit(N: Integer): string;
begin
  Result := 'start';
  try
    if N > 0 then Exit;
    Result := 'body';
  finally
    Result := Result + '+finally';
  end;
end;

procedure Rethrow;
begin
  try
    Fail('inner');
  except
    on E: Exception do
    begin
      WriteLn('  handling ', E.Message, ', raising again');
      raise;
    end;
  end;
end;

var
  i, zero: Integer;
  d: Double;
begin
  WriteLn(ParseOr('12', 0), ' ', ParseOr('1x2', -1), ' ', ParseOr('$1F', 0));

  try
    Fail('plain');
  except
    WriteLn('caught without a name');
  end;

  try
    zero := 0;
    i := 10 div zero;
    WriteLn('not reached ', i);
  except
    on E: EDivByZero do WriteLn('EDivByZero: ', E.Message);
    on E: Exception do WriteLn('other: ', E.Message);
  end;

  try
    d := StrToFloat('1,5x');
    WriteLn(d);
  except
    on E: EDivByZero do WriteLn('wrong handler');
    on E: Exception do WriteLn(E.ClassName, ': ', E.Message);
  end;

  try
    raise EConvertError.Create('custom');
  except
    on E: EDivByZero do WriteLn('wrong handler');
  else
    WriteLn('else part');
  end;

  Log := '';
  try
    Cleanup(2);
  except
    on E: Exception do Note('caught ' + E.Message);
  end;
  WriteLn(Log);

  WriteLn(WithExit(1), ' ', WithExit(0));

  try
    Rethrow;
  except
    on E: Exception do WriteLn('outer got ', E.Message);
  end;

  try
    try
      raise Exception.CreateFmt('value %d of %s', [7, 'seven']);
    finally
      WriteLn('finally runs first');
    end;
  except
    on E: Exception do WriteLn('then: ', E.Message);
  end;

  try
    try
      Fail('first');
    except
      on E: Exception do Fail('second after ' + E.Message);
    end;
  except
    on E: Exception do WriteLn(E.Message);
  end;

  for i := 1 to 3 do
  begin
    try
      if i = 2 then Continue;
      WriteLn('loop ', i);
    finally
      WriteLn('finally ', i);
    end;
  end;

  i := 0;
  while True do
  begin
    try
      Inc(i);
      if i = 3 then Break;
    except
      WriteLn('never');
    end;
  end;
  WriteLn('left at ', i);
end.
