/*
 * Registers the small script functions of the common set with the host's engine and holds the
 * e-mail check that vdEsCorreo calls; each registered lambda reads its arguments from CallArgs and
 * returns a Value.
 */
#include "scripting/host/TextFunctions.h"

#include "data/Md5.h"
#include "scripting/engine/CallArgs.h"
#include "scripting/host/ScriptHost.h"

namespace vd::script {

namespace {

// True for an empty part; otherwise each character must be an ASCII letter, digit, "-", "." or
// "_", so a second "@" in the domain or any accented letter fails.
bool addressCharacters(QStringView part) {
  for (const QChar c : part) {
    const char16_t u = c.unicode();
    const bool letter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    const bool digit = u >= '0' && u <= '9';
    if (!letter && !digit && u != '-' && u != '.' && u != '_') return false;
  }
  return true;
}

}  // namespace

bool TextFunctions::esCorreo(const QString& text) {
  const qsizetype at = text.indexOf(QLatin1Char('@'));
  if (at <= 0 || text.contains(QLatin1String(".."))) return false;
  const QStringView local = QStringView(text).left(at);
  const QStringView domain = QStringView(text).mid(at + 1);
  if (domain.size() <= 2 || !domain.contains(QLatin1Char('.')) || domain.startsWith(QLatin1Char('.')) ||
      domain.endsWith(QLatin1Char('.')) || domain.at(domain.size() - 2) == QLatin1Char('.'))
    return false;
  return addressCharacters(local) && addressCharacters(domain);
}

void TextFunctions::registerIn(ScriptHost& host) {
  Engine& engine = host.Scripter();
  engine.registerFunction(
      QStringLiteral("function SI(Condicion: Boolean; SiVerdadero: Integer; SiFalso: Integer): Integer"),
      [](CallArgs& a) { return a.boolean(0) ? a[1] : a[2]; });
  engine.registerFunction(QStringLiteral("function vdEsCorreo(Texto: string): Integer"),
                          [](CallArgs& a) { return Value::fromInt(esCorreo(a.string(0)) ? 1 : 0); });
  engine.registerFunction(QStringLiteral("function vdCalcularMD5(Texto: string): string"),
                          [](CallArgs& a) { return Value::fromString(vd::data::md5Hex(a.string(0))); });
}

}  // namespace vd::script
