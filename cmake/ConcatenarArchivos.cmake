# cmake -DSALIDA=file "-DPARTES=a|b|..." -P ConcatenarArchivos.cmake
# Writes the parts, separated by "|", one after the other into SALIDA, each ending with a
# line break.
string(REPLACE "|" ";" partes "${PARTES}")
file(WRITE "${SALIDA}.tmp" "")
foreach(parte IN LISTS partes)
  file(READ "${parte}" contenido)
  file(APPEND "${SALIDA}.tmp" "${contenido}\n")
endforeach()
file(RENAME "${SALIDA}.tmp" "${SALIDA}")
