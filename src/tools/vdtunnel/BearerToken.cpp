/*
 * Checks an Authorization header against an expected token. tokenCoincide matches the scheme word
 * by lowering ASCII letters and trims the blanks around the token. It then hashes both sides with
 * SHA-256 through resumen and compares the digests with igualesEnTiempoConstante.
 */
#include "BearerToken.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace vd::tunnel {

namespace {

QByteArray resumen(std::string_view texto) {
  return QCryptographicHash::hash(QByteArrayView(texto.data(), static_cast<qsizetype>(texto.size())),
                                  QCryptographicHash::Sha256);
}

bool igualesEnTiempoConstante(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;  // digests: always the same size
  // ORing the XOR of each byte pair collects any differing bit without stopping early, so the loop
  // always runs the full length.
  unsigned char diferencia = 0;
  for (qsizetype i = 0; i < a.size(); ++i)
    diferencia |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
  return diferencia == 0;
}

}  // namespace

bool tokenCoincide(std::string_view autorizacion, const QString& esperado) {
  constexpr std::string_view kEsquema = "bearer ";
  // An empty expected token matches nothing, and so does a header no longer than "bearer " (seven
  // characters).
  if (esperado.isEmpty() || autorizacion.size() <= kEsquema.size()) return false;
  for (size_t i = 0; i < kEsquema.size(); ++i) {
    const char c = autorizacion[i];
    if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != kEsquema[i]) return false;
  }
  // The token is trimmed on both ends, so "Bearer   abc  " gives "abc". A token made only of
  // blanks becomes empty and is compared as such.
  std::string_view token = autorizacion.substr(kEsquema.size());
  while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
  while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
  const QByteArray esperadoUtf8 = esperado.toUtf8();
  return igualesEnTiempoConstante(resumen(token),
                                  resumen(std::string_view(esperadoUtf8.constData(), size_t(esperadoUtf8.size()))));
}

}  // namespace vd::tunnel
