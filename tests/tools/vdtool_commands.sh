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

if [[ -n "${VD_MARIADB_PORT:-}" ]]; then
  check "mariadb workspace" 0 $'n\n12000' -- "$vdtool" query --workspace demo_mariadb --user admin --source 5 "select count(*) as n from factura"
fi

echo "vdtool: $failures failed"
[[ $failures -eq 0 ]]
