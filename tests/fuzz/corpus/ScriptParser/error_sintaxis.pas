begin
  WriteLn((1 + ;
end
