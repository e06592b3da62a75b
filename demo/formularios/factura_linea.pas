// Form "Linea de factura": a new line sells one unit.

procedure CrearRegistro;
begin
  ConjuntoDeDatos.FieldByName('Cantidad').AsInteger := 1;
end;
