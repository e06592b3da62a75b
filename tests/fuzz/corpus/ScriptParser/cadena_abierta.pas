var s: string;
begin s := 'sin cerrar
end.
