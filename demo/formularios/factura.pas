// Form "Factura": a new invoice is dated today and pending payment.

procedure CrearRegistro;
begin
  ConjuntoDeDatos.FieldByName('Fecha').AsDateTime := Date;
  ConjuntoDeDatos.FieldByName('Estado_pago').AsString := 'Pendiente';
end;
