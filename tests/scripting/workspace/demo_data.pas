{ Run logged in to the demo workspace: queries on its data sources, the
  script variables, command messages and a table text. }
var
  Q: TvdQuery;
  T: TvdTable;
  Texto: string;
  Total: Integer;

function Ciudad(Id: Integer): string;
var C: TvdQuery;
begin
  C := TvdQuery.Create;
  try
    C.SetConnection(5);
    C.SQL := 'select Nombre, Region from ciudad where Id = ' + IntToStr(Id);
    C.Open;
    if C.Eof then
      Result := '(ninguna)'
    else
      Result := C.FieldByName('Nombre').AsString + ' (' + C.FieldByName('Region').AsString + ')';
  finally
    C.Free;
  end;
end;

begin
  WriteLn('Datos de negocio: ', Pos('negocio.db', vdObtenerParametrosDeConexion(5)) > 0);
  Q := TvdQuery.Create;
  try
    Q.SetConnection(2);
    Q.SQL := 'select Usuario from mn_usuario where Id <= 3 order by Id';
    Q.Open;
    while not Q.Eof do
    begin
      WriteLn('Usuario: ', Q.FieldByName('Usuario').AsString);
      Q.Next;
    end;
    Q.SetConnection(5);
    Q.SQL := 'select Id, Nombre from ciudad where Id between 4 and 6 order by Id';
    Q.Open;
    Texto := 'Id;Nombre;|entero;cadena;|0;40;';
    Total := 0;
    while not Q.Eof do
    begin
      Total := Total + Q.FieldByName('Id').AsInteger;
      Texto := Texto + '|' + Q.FieldByName('Id').AsString + ';' + Q.FieldByName('Nombre').AsString + ';';
      Q.Next;
    end;
    WriteLn('Suma de Id: ', Total, ' en ', Q.RecordCount, ' filas');
    T := TvdTable.Create;
    T.LoadFromString(Texto);
    T.Last;
    WriteLn('Ultima: ', T.FieldByName('Nombre').AsString, ' de ', T.RecordCount);
    T.SaveToString(Texto);
    WriteLn(Texto);
    T.Free;
  finally
    Q.Free;
  end;
  WriteLn(Ciudad(1));
  WriteLn(Ciudad(999));
  vdAsignarVariable('IdRegistro', '7');
  vdMostrarConjuntoDeDatos(104);
  try
    Q := TvdQuery.Create;
    Q.SetConnection(5);
    Q.SQL := 'select * from tabla_que_no_existe';
    Q.Open;
  except
    on E: EDatabaseError do WriteLn('Error de base de datos: ', Pos('tabla_que_no_existe', E.Message) > 0);
  end;
  Q.Free;
end.
