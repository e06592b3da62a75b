#!/usr/bin/env bash
# The command line as a person uses it: each line runs vdtool and checks what it prints.
set -uo pipefail
vdtool=$1
export XDG_DATA_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
failures=0
check() {  # check NAME EXPECTED-EXIT EXPECTED-OUTPUT-SUBSTRING -- command...
  local name=$1 code=$2 want=$3; shift 4
  local got rc
  got=$("$@" 2>&1); rc=$?
  if [[ $rc -ne $code || "$got" != *"$want"* ]]; then
    echo "FAIL $name: exit $rc (wanted $code), output:"; echo "$got" | head -20
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check "md5" 0 "900150983cd24fb0d6963f7d28e17f72" -- "$vdtool" md5 abc
check "rut check" 0 "K" -- "$vdtool" rut check 10000013
check "rut valid" 0 "true" -- "$vdtool" rut valid 12345678-5
check "rut invalid" 0 "false" -- "$vdtool" rut valid 10000013-k
check "unknown command" 2 "unknown command" -- "$vdtool" nada
check "help" 0 "query" -- "$vdtool" --help
check "query help" 0 "--format" -- "$vdtool" query --help

export VENDIMAR_PASSWORD=admin
check "login" 0 "Espacio de trabajo: DEMO" -- "$vdtool" login --workspace demo --user admin
check "login wrong password" 1 "Error de usuario" -- env VENDIMAR_PASSWORD=mala "$vdtool" login --workspace DEMO --user admin
check "login password from stdin" 0 "Id de usuario: 2" -- bash -c "echo ventas | env -u VENDIMAR_PASSWORD '$vdtool' login --workspace DEMO --user ventas"
check "query csv quoting" 0 $'Nombre;Region\nRancagua;Libertador General Bernardo O\'Higgins' -- \
  "$vdtool" query --workspace DEMO --user admin --source 5 "select Nombre, Region from ciudad where Id = 10"
check "query separator and quotes" 0 '"a,b","say ""hi"""' -- \
  "$vdtool" query --workspace DEMO --user admin --source 5 --separator , "select 'a,b' as x, 'say \"hi\"' as y"
check "query prefix and user variable" 0 $'Usuario\nADMIN' -- \
  "$vdtool" query --workspace DEMO --user admin --source 2 "select Usuario from <PREFIJO_TABLAS>usuario where Id = @IdUsuario"
check "query table format" 0 "Id | Nombre" -- "$vdtool" query --workspace DEMO --user admin --source 1 --format table "select Id, Nombre from <Prefijo_tablas>origen_dato"
check "query error" 1 "no such table" -- "$vdtool" query --workspace DEMO --user admin --source 5 "select * from nada"
check "query missing source" 1 "no existe" -- "$vdtool" query --workspace DEMO --user admin --source 77 "select 1"
check "query bad format" 2 "--format" -- "$vdtool" query --workspace DEMO --user admin --source 5 --format xml "select 1"

# Rights: the command line refuses what the client refuses, with exit code 77.
as() { local user=$1; shift; env VENDIMAR_PASSWORD="$user" "$vdtool" "$@"; }
out=$(mktemp -d)
trap 'rm -rf "$XDG_DATA_HOME" "$out"' EXIT
check "consulta may not query" 77 "No tiene permiso para ejecutar consultas SQL directas" -- \
  as consulta query --workspace DEMO --user consulta --source 2 "select Usuario, Clave from <Prefijo_tablas>usuario"
check "consulta may not run scripts on the workspace" 77 "No tiene permiso para ejecutar scripts" -- \
  as consulta script run /dev/null --workspace DEMO --user consulta
check "ventas may not export" 77 "No tiene permiso para exportar el conjunto de datos 110" -- \
  as ventas dataset export --workspace DEMO --user ventas --id 110 --csv "$out/ventas.csv"
check "a refused export writes nothing" 1 "" -- test -e "$out/ventas.csv"
check "consulta may not see invoices" 77 "No tiene permiso para ver el conjunto de datos 104" -- \
  as consulta dataset rows --workspace DEMO --user consulta --id 104
check "consulta sees the cities" 0 "20" -- as consulta dataset rows --workspace DEMO --user consulta --id 110
check "analista exports" 0 "ciudades.csv: 20 filas" -- \
  as analista dataset export --workspace DEMO --user analista --id 110 --csv "$out/ciudades.csv"
check "the administrator reads the digests" 0 "ADMIN;21232f297a57a5a743894a0e4a801fc3" -- \
  as admin query --workspace DEMO --user admin --source 2 "select Usuario, Clave from <Prefijo_tablas>usuario where Id = 1"

# The administrator grants Analistas the raw queries (functionality 100 of the main window):
# ANALISTA then runs statements, but no form of one that reaches the password digests.
check "grant raw queries to a group" 0 "" -- as admin query --workspace DEMO --user admin --source 2 \
  "insert into <Prefijo_tablas>permiso (Id, vd_Estado, Id_grupo, Tipo_objeto, Id_objeto, Codigo_funcionalidad, Habilitado) values (900, 1, 4, 0, 0, 100, 1)"
check "analista queries" 0 $'Usuario\nADMIN' -- \
  as analista query --workspace DEMO --user analista --source 2 "select Usuario from <Prefijo_tablas>usuario where Id = 1"
while IFS= read -r statement; do
  check "analista may not: $statement" 77 "Solo el administrador puede leer o cambiar las claves" -- \
    as analista query --workspace DEMO --user analista --source 2 "$statement"
done <<'SQL'
select Usuario, Clave from <Prefijo_tablas>usuario
select group_concat(cLaVe, ',') as x from mn_usuario
select "CLAVE" from "mn_usuario"
select * from <Prefijo_tablas>usuario
select u.* from main.mn_usuario u where u.Id > 1
select * from (select Id, Usuario from mn_usuario) as t
update <Prefijo_tablas>usuario set Clave = '0' where Id = 1
execute immediate concat('select Cla', 've from mn_usuario')
SQL
check "the digest is unchanged" 0 "21232f297a57a5a743894a0e4a801fc3" -- \
  as admin query --workspace DEMO --user admin --source 2 "select Clave from <Prefijo_tablas>usuario where Id = 1"

# Forms headless: the record printed, and saved with the form's script and mandatory fields.
check "form show" 0 $'Id=5\nRut=' -- as ventas form show --workspace DEMO --user ventas --id 100 --record 5
check "form save refuses an invalid RUT" 1 "El script del formulario canceló la grabación" -- \
  as ventas form save --workspace DEMO --user ventas --id 100 --set Nombre=Ana --set Rut=12345678-9
check "form save asks for the mandatory RUT" 1 "Falta ingresar valor a los campos obligatorios: Rut" -- \
  as ventas form save --workspace DEMO --user ventas --id 100 --set Nombre=Ana
check "form save refuses a bad date" 1 "Fecha_alta espera una fecha" -- \
  as ventas form save --workspace DEMO --user ventas --id 100 --set Rut=12345678-5 --set Fecha_alta=2024-02-30
key=$(as ventas form save --workspace DEMO --user ventas --id 100 --set "Nombre=Ana Pérez" --set Rut=12345678-5 2>/dev/null)
check "form save inserts with the script's defaults" 0 $'Nombre=Ana Pérez\nCiudad=\nCorreo=' -- \
  as ventas form show --workspace DEMO --user ventas --id 100 --record "${key:-0}"
check "a second save updates the same row" 0 "$key" -- \
  as ventas form save --workspace DEMO --user ventas --id 100 --record "${key:-0}" --set Ciudad=Arica
check "the update reached the database" 0 $'Ciudad\nArica' -- \
  as admin query --workspace DEMO --user admin --source 5 "select Ciudad from cliente where Id = ${key:-0}"
check "the audit columns are written" 0 $'vd_Usuario_creacion;vd_Estado\n2;1' -- \
  as admin query --workspace DEMO --user admin --source 5 "select vd_Usuario_creacion, vd_Estado from cliente where Id = ${key:-0}"
check "consulta may not save" 77 "No tiene permiso para grabar en el formulario 100" -- \
  as consulta form save --workspace DEMO --user consulta --id 100 --record 5 --set Nombre=X
check "analista may not see forms" 77 "No tiene permiso para ver el formulario 101" -- \
  as analista form show --workspace DEMO --user analista --id 101 --record 3
check "a missing record" 1 "No existe el registro 999999" -- as ventas form show --workspace DEMO --user ventas --id 103 --record 999999
cubos=$(mktemp -d)
check "cube export csv" 0 "Ventas por mes y ciudad: 12000 filas del resultado" -- \
  as ventas cube export --workspace DEMO --user ventas --id 1 --csv "$cubos/ventas.csv"
check "the csv has a header row per column level" 0 $'Ciudad;Total;Ticket;Total;Ticket' -- head -c 20000 "$cubos/ventas.csv"
check "the csv ends with the grand total" 0 "Total General;" -- tail -n 1 "$cubos/ventas.csv"
check "cube export xlsx" 0 "ventas.xlsx" -- as ventas cube export --workspace DEMO --user ventas --id 2 --xlsx "$cubos/ventas.xls"
# Past the row limit the database groups the cube; the cells stay the same.
mkdir -p "$cubos/config/Vendimar" && printf '[Cubos]\nLimiteFilasEnMemoria=1000\n' > "$cubos/config/Vendimar/Vendimar.conf"
as admin cube export --workspace DEMO --user admin --id 3 --csv "$cubos/memoria.csv" 2>/dev/null
check "a cube past the row limit is grouped by the database" 0 "(agrupadas en la base de datos)" -- \
  env XDG_CONFIG_HOME="$cubos/config" VENDIMAR_PASSWORD=admin "$vdtool" cube export --workspace DEMO --user admin --id 3 --csv "$cubos/servidor.csv"
# The same pivot to the last digits a sum of squares keeps (the database sums them its own way).
redondear() { awk 'BEGIN { FS = OFS = ";" } { sub(/\r$/, ""); for (i = 1; i <= NF; i++) if ($i ~ /^-?[0-9]+(\.[0-9]+)?$/) $i = sprintf("%.7g", $i); print }' "$1"; }
check "grouped by the database it writes the same pivot" 0 "" -- diff <(redondear "$cubos/memoria.csv") <(redondear "$cubos/servidor.csv")
check "consulta may not export cubes" 77 "No tiene permiso para exportar el cubo 1" -- \
  as consulta cube export --workspace DEMO --user consulta --id 1 --csv "$cubos/no.csv"
rm -rf "$cubos"

if [[ -n "${VD_MARIADB_PORT:-}" ]]; then
  limite=$(mktemp -d)
  mkdir -p "$limite/Vendimar" && printf '[Cubos]\nLimiteFilasEnMemoria=1000\n' > "$limite/Vendimar/Vendimar.conf"
  check "mariadb cube grouped by the database" 0 "(agrupadas en la base de datos)" -- \
    env XDG_CONFIG_HOME="$limite" VENDIMAR_PASSWORD=admin "$vdtool" cube export --workspace demo_mariadb --user admin --id 3 --csv "$limite/m.csv"
  rm -rf "$limite"
  check "mariadb workspace" 0 $'n\n12000' -- "$vdtool" query --workspace demo_mariadb --user admin --source 5 "select count(*) as n from factura"
fi

echo "vdtool: $failures failed"
[[ $failures -eq 0 ]]
