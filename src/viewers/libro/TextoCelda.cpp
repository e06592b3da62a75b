/*
 * Turns a numeric cell value into display text according to a spreadsheet number format, and
 * parses typed input into a cell. A format is first stripped by limpiar of bracket tags, padding
 * and fill marks, then classified: date and time formats are rewritten by formatoQt into a
 * QDateTime pattern rendered with a Spanish (Chile) locale, percentages and digit patterns go to
 * NumberFormat, and everything else falls back to the General rendering. escribir goes the other
 * way, trying formula, logical, number and date forms in that order before keeping the text.
 */
#include "viewers/libro/TextoCelda.h"

#include "data/OleDate.h"
#include "viewers/NumberFormat.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace vd::viewers::textoCelda {

namespace {

// The format without colour and locale tags ([Red], [$-409]), padding ("_)") and fills ("*-").
QString limpiar(const QString& formato) {
  QString out;
  bool comillas = false;
  for (int i = 0; i < formato.size(); ++i) {
    const QChar c = formato[i];
    if (c == QLatin1Char('"')) comillas = !comillas;
    // The tag is skipped through its "]"; an unclosed "[" drops the rest of the format.
    if (!comillas && c == QLatin1Char('[')) {
      const int fin = int(formato.indexOf(QLatin1Char(']'), i));
      if (fin < 0) break;
      i = fin;
      continue;
    }
    // "_" and the character after it become a single space; "*" with its fill character is dropped
    // below.
    if (!comillas && c == QLatin1Char('_') && i + 1 < formato.size()) {
      out += QLatin1Char(' ');
      ++i;
      continue;
    }
    if (!comillas && c == QLatin1Char('*') && i + 1 < formato.size()) {
      ++i;
      continue;
    }
    // An escaped character becomes a quoted literal, so \- turns into "-" and later steps treat it
    // as text.
    if (!comillas && c == QLatin1Char('\\') && i + 1 < formato.size()) {
      out += QLatin1Char('"') + formato[i + 1] + QLatin1Char('"');
      ++i;
      continue;
    }
    out += c;
  }
  return out;
}

// The format's characters outside quoted literals, in lower case.
QString sinLiterales(const QString& formato) {
  QString out;
  bool comillas = false;
  for (const QChar c : formato) {
    if (c == QLatin1Char('"')) {
      comillas = !comillas;
      continue;
    }
    if (!comillas) out += c.toLower();
  }
  return out;
}

QString general(double v) {
  // Zero is handled first because log10 below would be minus infinity.
  if (v == 0) return QStringLiteral("0");
  const double a = std::fabs(v);
  // Outside [1e-9, 1e11) the number goes to scientific notation with six significant digits and
  // trailing zeros trimmed: 2e12 gives "2.00000E+12", then "2E+12"; exponents keep at least two
  // digits.
  if (a >= 1e11 || a < 1e-9) {
    QString s = QString::number(v, 'E', 5);  // 1.23457E+12
    const int e = int(s.indexOf(QLatin1Char('E')));
    QString mantisa = s.left(e);
    while (mantisa.contains(QLatin1Char('.')) &&
           (mantisa.endsWith(QLatin1Char('0')) || mantisa.endsWith(QLatin1Char('.'))))
      mantisa.chop(1);
    QString exponente = s.mid(e + 1);  // "+12" or "-07"
    const QChar signo = exponente[0];
    exponente = exponente.mid(1);
    while (exponente.size() > 2 && exponente.startsWith(QLatin1Char('0'))) exponente.remove(0, 1);
    return mantisa + QLatin1Char('E') + signo + exponente;
  }
  // Ten significant digits in all: 123.456789012 has 3 integer digits, so 7 decimals give
  // "123.4567890", trimmed to "123.456789"; values below 1 get 9 decimals.
  const int enteros = a >= 1 ? int(std::floor(std::log10(a))) + 1 : 1;
  const int decimales = std::max(0, 10 - enteros);
  QString s = QString::number(v, 'f', decimales);
  if (s.contains(QLatin1Char('.'))) {
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  if (s == QLatin1String("-0")) s = QStringLiteral("0");
  return s;
}

// The format in QDateTime's words: months and minutes told apart as spreadsheet programs do
// ("m" after an hour or before seconds is minutes).
QString formatoQt(const QString& formato) {
  QString out;
  // When AM/PM appears anywhere, hours use Qt's 12-hour "h" instead of "H"; the marker itself
  // becomes Qt's "AP".
  bool ampm = formato.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive);
  bool comillas = false;
  bool despuesDeHora = false;
  for (int i = 0; i < formato.size();) {
    const QChar c = formato[i];
    // Quoted literals become Qt's single-quoted literals, with inner apostrophes doubled.
    if (c == QLatin1Char('"')) {
      comillas = !comillas;
      out += QLatin1Char('\'');
      ++i;
      continue;
    }
    if (comillas) {
      out += c == QLatin1Char('\'') ? QStringLiteral("''") : QString(c);
      ++i;
      continue;
    }
    const QChar l = c.toLower();
    // n is the length of the run of the same letter, ignoring case, so "yyyy" or "MMM" is
    // translated in one step.
    int n = 1;
    while (i + n < formato.size() && formato[i + n].toLower() == l) ++n;
    if (formato.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
      out += QStringLiteral("AP");
      i += 5;
      continue;
    }
    // One or two "y" give a two-digit year; three or more give four digits.
    if (l == QLatin1Char('y')) {
      out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    } else if (l == QLatin1Char('d')) {
      out += QString(std::min(n, 4), QLatin1Char('d'));
    } else if (l == QLatin1Char('h')) {
      out += QString(std::min(n, 2), ampm ? QLatin1Char('h') : QLatin1Char('H'));
      despuesDeHora = true;
    } else if (l == QLatin1Char('s')) {
      out += QString(std::min(n, 2), QLatin1Char('s'));
    } else if (l == QLatin1Char('m')) {
      // Minutes after an hour or before seconds; months otherwise.
      int j = i + n;
      while (j < formato.size() && !formato[j].isLetter()) ++j;
      const bool antesDeSegundos = j < formato.size() && formato[j].toLower() == QLatin1Char('s');
      // "h:mm" follows an hour and "mm:ss" precedes seconds, so both give minutes; "d-mmm-yy"
      // gives "MMM", a month abbreviation. A run longer than two is always a month.
      if ((despuesDeHora || antesDeSegundos) && n <= 2)
        out += QString(n, QLatin1Char('m'));
      else
        out += QString(std::min(n, 4), QLatin1Char('M'));
      // Only the first "m" run after an hour can be minutes.
      despuesDeHora = false;
    } else if (c.isLetter()) {
      // Letters Qt would read as fields are quoted so they print as written.
      out += QLatin1Char('\'') + formato.mid(i, n) + QLatin1Char('\'');
    } else {
      out += formato.mid(i, n);
    }
    i += n;
  }
  return out;
}

// Month and weekday names come out in Spanish.
QLocale localeDeFechas() { return QLocale(QLocale::Spanish, QLocale::Chile); }

QString logico(bool b) { return b ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO"); }

}  // namespace

bool esFormatoDeFecha(const QString& formato) {
  const QString s = sinLiterales(limpiar(formato));
  if (s == QLatin1String("general")) return false;
  // Any d, y, h or s outside literals marks a date or time; "m" alone counts only without "0" or
  // "#", so "mmm-yy" is a date but "0.0 m" is a number.
  return s.contains(QLatin1Char('d')) || s.contains(QLatin1Char('y')) || s.contains(QLatin1Char('h')) ||
         s.contains(QLatin1Char('s')) ||
         (s.contains(QLatin1Char('m')) && !s.contains(QLatin1Char('0')) && !s.contains(QLatin1Char('#')));
}

QString mostrar(const ValorCelda& valor, const QString& formato) {
  switch (valor.tipo) {
    case ValorCelda::Tipo::Vacio: return QString();
    case ValorCelda::Tipo::Texto:
    case ValorCelda::Tipo::Error: return valor.texto;
    case ValorCelda::Tipo::Logico: return logico(valor.logico);
    case ValorCelda::Tipo::Numero: break;
  }
  const double v = valor.numero;
  // limpiar runs before the comparison, so "[Red]General" still reads as General; "@" also shows
  // numbers as General.
  const QString f = limpiar(formato).trimmed();
  if (f.isEmpty() || f.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 || f == QLatin1String("@"))
    return general(v);
  // Only the first ";" section is used for dates, and a day number that fromOleDate cannot turn
  // into a valid moment is shown as General.
  if (esFormatoDeFecha(f)) {
    const QDateTime momento = vd::data::fromOleDate(v);
    if (!momento.isValid()) return general(v);
    return localeDeFechas().toString(momento, formatoQt(f.section(QLatin1Char(';'), 0, 0)));
  }
  // The "%" is removed from the pattern and the value times 100 is formatted, then a single "%" is
  // appended: 0.125 with "0.0%" formats 12.5 with "0.0".
  if (sinLiterales(f).contains(QLatin1Char('%'))) {
    QString patron = f;
    patron.remove(QLatin1Char('%'));
    return NumberFormat(patron).format(v * 100) + QLatin1Char('%');
  }
  // A format with no digit placeholder shows General; "?" becomes "#" before NumberFormat.
  if (!f.contains(QLatin1Char('0')) && !f.contains(QLatin1Char('#')) && !f.contains(QLatin1Char('?')))
    return general(v);
  QString patron = f;
  patron.replace(QLatin1Char('?'), QLatin1Char('#'));
  return NumberFormat(patron).format(v);
}

QString paraEditar(const Celda& celda) {
  if (celda.tieneFormula()) return QLatin1Char('=') + celda.formula;
  const ValorCelda& v = celda.valor;
  switch (v.tipo) {
    case ValorCelda::Tipo::Vacio: return QString();
    case ValorCelda::Tipo::Texto:
    case ValorCelda::Tipo::Error: return v.texto;
    case ValorCelda::Tipo::Logico: return logico(v.logico);
    case ValorCelda::Tipo::Numero:
      // Dates are edited as displayed; other numbers use up to 15 significant digits, so 0.1+0.2
      // shows "0.3".
      if (esFormatoDeFecha(celda.formato.numero)) return mostrar(v, celda.formato.numero);
      return QString::number(v.numero, 'g', 15);
  }
  return QString();
}

void escribir(Celda& celda, const QString& entrada) {
  const QString texto = entrada.trimmed();
  // The formula and noEvaluada are reset first, so a constant replaces any previous formula while
  // the format stays.
  celda.formula.clear();
  celda.noEvaluada = false;
  if (texto.isEmpty()) {
    celda.valor = ValorCelda();
    return;
  }
  // A lone "=" is not a formula and ends up as text.
  if (texto.startsWith(QLatin1Char('=')) && texto.size() > 1) {
    celda.formula = texto.mid(1);
    return;
  }
  if (texto.compare(QLatin1String("VERDADERO"), Qt::CaseInsensitive) == 0 ||
      texto.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
    celda.valor = ValorCelda::deLogico(true);
    return;
  }
  if (texto.compare(QLatin1String("FALSO"), Qt::CaseInsensitive) == 0 ||
      texto.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
    celda.valor = ValorCelda::deLogico(false);
    return;
  }
  // An optional sign, "." or "," as decimal mark, an exponent and a trailing "%" are accepted:
  // "1,5" becomes 1.5, "12%" becomes 0.12.
  static const QRegularExpression numero(QStringLiteral("^[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][-+]?\\d+)?%?$"));
  if (numero.match(texto).hasMatch()) {
    QString n = texto;
    const bool porcentaje = n.endsWith(QLatin1Char('%'));
    if (porcentaje) n.chop(1);
    n.replace(QLatin1Char(','), QLatin1Char('.'));
    double v = n.toDouble();
    if (porcentaje) {
      v /= 100;
      // Only a General format is switched to "0%", so a percentage typed into an already formatted
      // cell keeps that format.
      if (celda.formato.numero == QLatin1String("General")) celda.formato.numero = QStringLiteral("0%");
    }
    celda.valor = ValorCelda::deNumero(v);
    return;
  }
  // Day-first patterns are tried before year-first ones, so "03-04-2024" is 3 April; the date is
  // stored as the day number at midnight.
  for (const QString& patron : {QStringLiteral("dd-MM-yyyy"), QStringLiteral("d-M-yyyy"), QStringLiteral("dd/MM/yyyy"),
                                QStringLiteral("d/M/yyyy"), QStringLiteral("yyyy-MM-dd")}) {
    const QDate fecha = QDate::fromString(texto, patron);
    if (fecha.isValid()) {
      celda.valor = ValorCelda::deNumero(vd::data::toOleDate(QDateTime(fecha, QTime(0, 0))));
      // A cell without a date format gets "dd-mm-yyyy", so the number shows as a date.
      if (!esFormatoDeFecha(celda.formato.numero)) celda.formato.numero = QStringLiteral("dd-mm-yyyy");
      return;
    }
  }
  // The untrimmed input is kept, so text keeps its leading and trailing spaces.
  celda.valor = ValorCelda::deTexto(entrada);
}

}  // namespace vd::viewers::textoCelda
