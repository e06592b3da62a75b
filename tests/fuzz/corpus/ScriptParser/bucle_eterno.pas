var N: Integer;
begin
  N := 0;
  while True do
  begin
    try
      Inc(N);
      if N mod 1000 = 0 then Abort;
    except
      N := N + 1;
    end;
  end;
end.
