// Table definitions as the metadata stores them (the XML form and the older dataset text
// form) and the reference detail of a designer row. What is read is written back the way
// the table designer saves it; that XML must read again and, read once, stay the same.
#include "FuzzInput.h"
#include "data/DefinicionTabla.h"
#include "data/EClientError.h"

using vd::data::DefinicionTabla;
using vd::data::ReferenciaCampo;

namespace {

DefinicionTabla releida(const DefinicionTabla& d) {
  try {
    return DefinicionTabla::leerXml(d.escribirXml());
  } catch (const vd::data::EClientError& e) {
    fprintf(stderr, "%s\n", qPrintable(e.message()));
    vd::fuzz::require(false, "the XML written for a definition reads again");
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = vd::fuzz::textOf(data, size);
  for (const int tipo : {1, 2}) {
    try {
      const ReferenciaCampo r = ReferenciaCampo::leerDetalle(tipo, text);
      ReferenciaCampo::leerDetalle(r.tipo, r.detalleAntiguo());
    } catch (const vd::data::EClientError&) {
    }
  }
  DefinicionTabla d;
  try {
    d = DefinicionTabla::leer(text);
  } catch (const vd::data::EClientError&) {
    return 0;
  }
  d.indiceLlave();
  for (const auto& campo : d.campos) d.campo(campo.nombre);
  const DefinicionTabla once = releida(d);
  vd::fuzz::require(releida(once) == once, "a definition read from its own XML stays the same");
  return 0;
}
