var
  I: Integer;
  S: string;
begin
  try
    I := StrToInt('x1');
  except
    on E: EConvertError do WriteLn('conversion: ', E.Message);
  end;
  try
    try
      raise Exception.Create('adentro');
    finally
      WriteLn('finally');
    end;
  except
    on E: Exception do S := E.ClassName + ': ' + E.Message;
  end;
  WriteLn(S);
  I := 0;
  WriteLn(10 div I);
end.
