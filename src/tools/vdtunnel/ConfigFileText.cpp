/*
 * Parses INI text one line at a time into section headers and entries, expanding "${NAME}" in each
 * value through expandirVariables. Every problem is added to the caller's list with its 1-based
 * line number, and parsing goes on with the next line.
 */
#include "ConfigFileText.h"

#include <QRegularExpression>

namespace vd::tunnel {

bool expandirVariables(const QString& valor, QString& salida, QString& error,
                       const std::function<QString(const QString&)>& comoValor) {
  static const QRegularExpression nombreValido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  salida.clear();
  qsizetype i = 0;
  // Text between placeholders is copied as it stands, so with X=1 the value "a${X}b" gives "a1b".
  // "$5" stays unchanged because only "${" opens a placeholder.
  while (i < valor.size()) {
    const qsizetype inicio = valor.indexOf(QLatin1String("${"), i);
    if (inicio < 0) {
      salida += QStringView(valor).mid(i);
      break;
    }
    salida += QStringView(valor).mid(i, inicio - i);
    const qsizetype fin = valor.indexOf(QLatin1Char('}'), inicio + 2);
    if (fin < 0) {
      error = QStringLiteral("Falta la llave de cierre de ${ en el valor");
      return false;
    }
    const QString nombre = valor.mid(inicio + 2, fin - inicio - 2);
    if (!nombreValido.match(nombre).hasMatch()) {
      error = QStringLiteral("Nombre de variable de entorno no válido: ${%1}").arg(nombre);
      return false;
    }
    // Only an unset variable is an error: a variable set to an empty text adds nothing.
    if (!qEnvironmentVariableIsSet(nombre.toLocal8Bit().constData())) {
      error = QStringLiteral("La variable de entorno %1 no está definida").arg(nombre);
      return false;
    }
    const QString variable = qEnvironmentVariable(nombre.toLocal8Bit().constData());
    // comoValor is applied only to the variable's text, never to the literal text around it.
    salida += comoValor ? comoValor(variable) : variable;
    // Scanning resumes in the raw value after "}", so a variable whose text holds "${Y}" is
    // inserted literally, not expanded again.
    i = fin + 1;
  }
  return true;
}

ConfigFileText leerIni(const QString& texto, QList<ConfigError>& errores) {
  ConfigFileText ini;
  QString seccion;
  int lineaSeccion = 0;
  const QStringList lineas = texto.split(QLatin1Char('\n'));
  for (int n = 0; n < lineas.size(); ++n) {
    const int linea = n + 1;
    const QString l = lineas[n].trimmed();
    if (l.isEmpty() || l.startsWith(QLatin1Char('#'))) continue;
    if (l.startsWith(QLatin1Char('['))) {
      if (!l.endsWith(QLatin1Char(']'))) {
        errores.append({linea, QStringLiteral("Falta el ] que cierra la sección")});
        continue;
      }
      // simplified collapses inner runs of blanks, so "[ a   b ]" names the section "a b". A
      // header missing its "]" leaves the previous section in force.
      seccion = l.mid(1, l.size() - 2).simplified();
      // lineaSeccion stays 0 until the first good header, which is how keys before any section are
      // caught.
      lineaSeccion = linea;
      ini.secciones.append({linea, seccion});
      continue;
    }
    const qsizetype igual = l.indexOf(QLatin1Char('='));
    // A line with no "=" (-1) or one starting with "=" (0, an empty key) is rejected.
    if (igual <= 0) {
      errores.append({linea, QStringLiteral("Línea no reconocida: se espera [sección], clave = valor o # comentario")});
      continue;
    }
    const QString clave = l.left(igual).trimmed();
    if (lineaSeccion == 0) {
      errores.append({linea, QStringLiteral("La clave %1 está fuera de una sección").arg(clave)});
      continue;
    }
    const QString crudo = l.mid(igual + 1).trimmed();
    QString valor, error;
    const bool leido = expandirVariables(crudo, valor, error);
    if (!leido) errores.append({linea, error});
    // An entry whose value failed is still kept, with an empty valor and conError set.
    ini.entradas.append({linea, seccion, lineaSeccion, clave, leido ? valor : QString(), crudo, !leido});
  }
  return ini;
}

}  // namespace vd::tunnel
