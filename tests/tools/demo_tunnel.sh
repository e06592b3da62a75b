#!/usr/bin/env bash
# The demo workspace through a vdtunnel on loopback (DEMO_HTTP) gives what it gives directly
# (DEMO): every dataset, exported as the viewer exports it, is the same file; statements that
# change data and their errors travel too.
set -uo pipefail
vdtool=$1 vdtunnel=$2
export XDG_DATA_HOME=$(mktemp -d)
work=$(mktemp -d)
tunnel_pid=
trap '[[ -n $tunnel_pid ]] && kill $tunnel_pid 2>/dev/null; rm -rf "$XDG_DATA_HOME" "$work"' EXIT
export VENDIMAR_PASSWORD=admin
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# The tunnel on a port nobody listens on. Another program may take the port between the
# check and the tunnel's bind, so a tunnel that ends before it listens is tried on another.
export VD_TUNNEL_TOKEN=prueba-del-tunel-$RANDOM$RANDOM
listening=
for _attempt in 1 2 3; do
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 40000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || break
  done
  export VD_TUNNEL_URL=http://127.0.0.1:$port/tunel
  "$vdtool" demo tunnel-config "$work/tunel.conf" --port "$port" >/dev/null || fail "tunnel-config"
  "$vdtunnel" --check-config "$work/tunel.conf" >/dev/null || fail "check-config"
  "$vdtunnel" --config "$work/tunel.conf" 2>"$work/tunel.log" &
  tunnel_pid=$!
  for _ in $(seq 300); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then listening=1; break; fi
    kill -0 $tunnel_pid 2>/dev/null || break
    sleep 0.1
  done
  [[ -n $listening ]] && break
  echo "the tunnel did not listen on $port: $(cat "$work/tunel.log")"
  kill $tunnel_pid 2>/dev/null; wait $tunnel_pid 2>/dev/null; tunnel_pid=
done
[[ -n $listening ]] || { fail "no tunnel listening"; exit 1; }

# Logging in builds the tunnel's copy of the demo and reads the user through the tunnel.
out=$("$vdtool" login --workspace DEMO_HTTP --user admin 2>&1) || fail "login: $out"
[[ $out == *"Espacio de trabajo: DEMO_HTTP"* ]] || fail "login says: $out"

ids=$("$vdtool" query --workspace DEMO --user admin --source 1 "select Id from <Prefijo_tablas>conjunto_dato order by Id" | tail -n +2)
compared=0
for id in $ids; do
  direct=$("$vdtool" dataset export --workspace DEMO --user admin --id "$id" --csv "$work/d$id.csv" 2>&1); rc_d=$?
  tunnel=$("$vdtool" dataset export --workspace DEMO_HTTP --user admin --id "$id" --csv "$work/t$id.csv" 2>&1); rc_t=$?
  if [[ $rc_d -ne $rc_t ]]; then
    fail "dataset $id: exit $rc_t through the tunnel, $rc_d directly: $tunnel / $direct"
  elif [[ $rc_d -eq 0 ]] && ! cmp -s "$work/d$id.csv" "$work/t$id.csv"; then
    fail "dataset $id differs through the tunnel:"; diff "$work/d$id.csv" "$work/t$id.csv" | head -6
  else
    compared=$((compared + 1))
  fi
done
[[ $compared -ge 20 ]] || fail "only $compared datasets compared"

q() { "$vdtool" query --workspace DEMO_HTTP --user admin --source 5 "$@" 2>&1; }
out=$(q "insert into ciudad (Nombre, Region) values ('Castro', 'Los Lagos; Chiloé')") || fail "insert: $out"
out=$(q "select Region from ciudad where Nombre = 'Castro'")
[[ $out == *"Los Lagos; Chiloé"* ]] || fail "the inserted row reads back as: $out"
out=$(q "select * from no_existe"); rc=$?
[[ $rc -eq 1 && $out == *"Error de base de datos ["*"no_existe"* ]] || fail "an error says: $out"
grep -q "prueba-del-tunel" "$work/tunel.log" && fail "the access log shows the token"

# Another token is refused; a stopped tunnel is said, not hidden.
out=$(VD_TUNNEL_TOKEN=otro-token-de-prueba "$vdtool" query --workspace DEMO_HTTP --user admin --source 5 "select 1" 2>&1)
[[ $out == *"Token del túnel no válido"* ]] || fail "a wrong token says: $out"
kill $tunnel_pid; wait $tunnel_pid 2>/dev/null; tunnel_pid=
out=$(q "select count(*) from ciudad")
[[ $out == *"Excepcion: "*" en $VD_TUNNEL_URL"* ]] || fail "a stopped tunnel says: $out"

echo "demo through the tunnel: $compared datasets compared, $failures failed"
[[ $failures -eq 0 ]]
