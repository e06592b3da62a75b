// Form "Cliente": a new customer starts active from today; the RUT must be valid to save.

procedure CrearRegistro;
begin
  ConjuntoDeDatos.FieldByName('Activo').AsBoolean := True;
  ConjuntoDeDatos.FieldByName('Fecha_alta').AsDateTime := Date;
  ConjuntoDeDatos.FieldByName('Segmento').AsString := 'Persona';
end;

procedure AntesDeGrabarFormulario;
begin
  if not vdEsRUT(ConjuntoDeDatos.FieldByName('Rut').AsString) then
  begin
    ShowMessage('El RUT ingresado no es valido: escribalo con guion y digito verificador, por ejemplo 12345678-5');
    vdCancelarGrabacion := True;
  end;
end;

// "Proponer correo": the first two words of the name, joined by a dot, at the company domain.
procedure ClickBoton1;
var
  Nombre, Correo: string;
begin
  Nombre := Trim(ConjuntoDeDatos.FieldByName('Nombre').AsString);
  if Nombre = '' then
  begin
    ShowMessage('Escriba primero el nombre del cliente');
    Exit;
  end;
  Correo := LowerCase(StringReplace(Nombre, ' ', '.', [rfReplaceAll]));
  ConjuntoDeDatos.FieldByName('Correo').AsString := Correo + '@ejemplo.cl';
end;
