/*
 * Cuts a formula text into TokenFormula values in one left-to-right pass. tokens skips white space
 * and calls leerToken at each position, which picks a reader by the first character: quoted text,
 * quoted sheet name, error code, number or reference, name, function or sheet prefix, or operator
 * and punctuation. The reference readers are built from leerColumna and leerFila, which return the
 * end they read and the index just past it. Every reader fills the token it is given and sets fin,
 * and tokens moves on from there. textoDeParte writes one reference end back as text.
 */
#include "viewers/libro/EscanerFormula.h"

#include "viewers/libro/Libro.h"

#include <algorithm>
#include <optional>

namespace vd::viewers {

namespace {

// Only ASCII letters count, so column letters are A to Z in either case; any other letter can
// still start a name in leerToken.
bool esLetraAscii(QChar c) {
  return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}
bool esDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A character that may continue a name: a reference followed by one of these is no reference.
bool esDeNombre(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('\\');
}

// One reader's result: the reference end it built and fin, the index just past the last character
// it took.
struct Lectura {
  ParteReferencia parte;
  int fin = 0;
};

// columna -> "$"? letters (1 to 3, up to XFD)
std::optional<Lectura> leerColumna(const QString& s, int i) {
  Lectura l;
  const int n = int(s.size());
  if (i < n && s[i] == QLatin1Char('$')) {
    l.parte.columnaFija = true;
    ++i;
  }
  int columna = 0;
  int letras = 0;
  // The loop lets a fourth letter in so that "ABCD1" fails the letras > 3 test instead of reading
  // as column ABC. Letters count in base 26 from 1: "XFD" is (24*26+6)*26+4 = 16384, the last
  // column, and "XFE" is rejected.
  while (i < n && esLetraAscii(s[i]) && letras < 4) {
    columna = columna * 26 + (s[i].toUpper().unicode() - 'A' + 1);
    ++letras;
    ++i;
  }
  if (letras == 0 || letras > 3 || columna > EscanerFormula::kColumnasHoja) return std::nullopt;
  // Stored from 0: "A" adds up to 1 and becomes 0.
  l.parte.columna = columna - 1;
  l.fin = i;
  return l;
}

// fila -> "$"? digits (1 to 1048576)
std::optional<Lectura> leerFila(const QString& s, int i) {
  Lectura l;
  const int n = int(s.size());
  if (i < n && s[i] == QLatin1Char('$')) {
    l.parte.filaFija = true;
    ++i;
  }
  qint64 fila = 0;
  int digitos = 0;
  while (i < n && esDigito(s[i])) {
    // Once the value passes kFilasHoja it stops growing, so a long run of digits cannot overflow;
    // its digits are still taken and the range test rejects it. "0" fails fila < 1, and leading
    // zeros pass: "A007" is row index 6.
    if (fila <= EscanerFormula::kFilasHoja) fila = fila * 10 + (s[i].unicode() - '0');
    ++digitos;
    ++i;
  }
  if (digitos == 0 || fila < 1 || fila > EscanerFormula::kFilasHoja) return std::nullopt;
  l.parte.fila = int(fila - 1);
  l.fin = i;
  return l;
}

// celda -> columna fila
std::optional<Lectura> leerCelda(const QString& s, int i) {
  // The row is read right after the column, so "$B$3" gives columna 1 and fila 2, both fixed.
  const auto c = leerColumna(s, i);
  if (!c) return std::nullopt;
  const auto f = leerFila(s, c->fin);
  if (!f) return std::nullopt;
  Lectura l;
  l.parte = c->parte;
  l.parte.fila = f->parte.fila;
  l.parte.filaFija = f->parte.filaFija;
  l.fin = f->fin;
  return l;
}

// A reference ends where no name, call, sheet or table part goes on.
bool terminaReferencia(const QString& s, int i) {
  // Examples: "A1B", "A1(" and "A1:" do not end after "A1", while "A1+" and "A1)" do.
  if (i >= s.size()) return true;
  const QChar c = s[i];
  return !esDeNombre(c) && c != QLatin1Char('(') && c != QLatin1Char('!') && c != QLatin1Char('$') &&
         c != QLatin1Char('[') && c != QLatin1Char(':');
}

// referencia -> celda (":" celda)? | columna ":" columna | fila ":" fila
bool leerReferencia(const QString& s, int i, TokenFormula& t) {
  using L = std::optional<Lectura>(const QString&, int);
  struct Forma {
    L* leer;
    TokenFormula::Forma simple;
    TokenFormula::Forma doble;
    bool admiteSimple;
  };
  // Tried in order cell, columns, rows, and the first form that reads wins. Columns and rows have
  // no single form, so "B" or "7" alone is no reference, while "B:D" and "7:9" are.
  static const Forma formas[] = {
      {&leerCelda, TokenFormula::Forma::Celda, TokenFormula::Forma::Rango, true},
      {&leerColumna, TokenFormula::Forma::Columnas, TokenFormula::Forma::Columnas, false},
      {&leerFila, TokenFormula::Forma::Filas, TokenFormula::Forma::Filas, false},
  };
  for (const Forma& forma : formas) {
    const auto a = forma.leer(s, i);
    if (!a) continue;
    // A range is tried first; when its second end does not read or does not end there, the single
    // form is tried from the same start, which "A1:B" still refuses because ":" continues it.
    if (a->fin < s.size() && s[a->fin] == QLatin1Char(':')) {
      const auto b = forma.leer(s, a->fin + 1);
      if (b && terminaReferencia(s, b->fin)) {
        t.forma = forma.doble;
        t.a = a->parte;
        t.b = b->parte;
        t.fin = b->fin;
        return true;
      }
    }
    if (forma.admiteSimple && terminaReferencia(s, a->fin)) {
      t.forma = forma.simple;
      t.a = a->parte;
      t.b = a->parte;
      t.fin = a->fin;
      return true;
    }
  }
  return false;
}

const QLatin1String kErrores[] = {QLatin1String("#DIV/0!"), QLatin1String("#N/A"),   QLatin1String("#VALUE!"),
                                  QLatin1String("#REF!"),   QLatin1String("#NAME?"), QLatin1String("#NUM!"),
                                  QLatin1String("#NULL!")};

// error -> "#DIV/0!" | "#N/A" | ...
bool leerError(const QString& s, int i, TokenFormula& t) {
  for (const QLatin1String codigo : kErrores) {
    // Compared without regard to case, but texto takes the code as the table writes it, so "#n/a"
    // gives "#N/A".
    if (QStringView(s).mid(i).startsWith(codigo, Qt::CaseInsensitive)) {
      t.clase = TokenFormula::Clase::Error;
      t.texto = codigo;
      t.fin = i + int(codigo.size());
      return true;
    }
  }
  return false;
}

// The part after "Hoja!": a reference or "#REF!".
void leerTrasHoja(const QString& s, int i, TokenFormula& t) {
  // inicioParte moves past the sheet prefix, so a rewrite keeps the prefix as written. A part that
  // is neither leaves a Desconocido token ending just after "!", and scanning resumes there.
  t.conHoja = true;
  t.inicioParte = i;
  if (QStringView(s).mid(i).startsWith(QLatin1String("#REF!"), Qt::CaseInsensitive)) {
    t.clase = TokenFormula::Clase::Error;
    t.texto = QStringLiteral("#REF!");
    t.fin = i + 5;
  } else if (leerReferencia(s, i, t)) {
    t.clase = TokenFormula::Clase::Referencia;
  } else {
    t.clase = TokenFormula::Clase::Desconocido;
    t.fin = i;
  }
}

// numero -> digits ("." digits)? (("e" | "E") ("+" | "-")? digits)?  (also ".5")
bool leerNumero(const QString& s, int i, TokenFormula& t) {
  const int n = int(s.size());
  int k = i;
  int digitos = 0;
  while (k < n && esDigito(s[k])) ++k, ++digitos;
  if (k < n && s[k] == QLatin1Char('.')) {
    ++k;
    while (k < n && esDigito(s[k])) ++k, ++digitos;
  }
  // Digits on both sides of "." are counted together, so ".5" and "5." read while "." alone does
  // not.
  if (digitos == 0) return false;
  // An exponent is taken only when digits follow: "1e" reads as 1 and leaves "e" for the next
  // token, "2E+3" reads as 2000.
  if (k < n && (s[k] == QLatin1Char('e') || s[k] == QLatin1Char('E'))) {
    int e = k + 1;
    if (e < n && (s[e] == QLatin1Char('+') || s[e] == QLatin1Char('-'))) ++e;
    if (e < n && esDigito(s[e])) {
      while (e < n && esDigito(s[e])) ++e;
      k = e;
    }
  }
  t.clase = TokenFormula::Clase::Numero;
  t.numero = QStringView(s).mid(i, k - i).toDouble();
  t.fin = k;
  return true;
}

// texto -> '"' (any but '"' | '""')* '"'
bool leerTexto(const QString& s, int i, TokenFormula& t) {
  const int n = int(s.size());
  QString texto;
  // A doubled quote inside is one quote: "a""b" gives a"b. Without a closing quote it returns
  // false and leerToken makes a one-character Desconocido.
  for (int k = i + 1; k < n; ++k) {
    if (s[k] != QLatin1Char('"')) {
      texto.append(s[k]);
    } else if (k + 1 < n && s[k + 1] == QLatin1Char('"')) {
      texto.append(s[k]);
      ++k;
    } else {
      t.clase = TokenFormula::Clase::Texto;
      t.texto = texto;
      t.fin = k + 1;
      return true;
    }
  }
  return false;
}

// hoja citada -> "'" (any but "'" | "''")* "'" "!"
bool leerHojaCitada(const QString& s, int i, TokenFormula& t) {
  const int n = int(s.size());
  QString nombre;
  for (int k = i + 1; k < n; ++k) {
    if (s[k] != QLatin1Char('\'')) {
      nombre.append(s[k]);
    } else if (k + 1 < n && s[k + 1] == QLatin1Char('\'')) {
      nombre.append(s[k]);
      ++k;
    } else {
      // A closing quote must be followed by "!": 'O''Brien'!A1 gives the sheet O'Brien, and the
      // part after "!" is read from k + 2.
      if (k + 1 >= n || s[k + 1] != QLatin1Char('!')) return false;
      t.hoja = nombre;
      t.hojaEntreComillas = true;
      leerTrasHoja(s, k + 2, t);
      return true;
    }
  }
  return false;
}

// The operators and punctuation; their texts are shared, so that tokens cost no allocation.
void leerOperador(const QString& s, int i, TokenFormula& t) {
  static const QString kSignos[] = {
      QStringLiteral("+"),  QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"),  QStringLiteral("^"),
      QStringLiteral("&"),  QStringLiteral("%"), QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<="),
      QStringLiteral(">="), QStringLiteral("<"), QStringLiteral(">")};
  // d is the next character, or 0 at the end, for the two-character operators.
  const char16_t c = s[i].unicode();
  const char16_t d = i + 1 < s.size() ? s[i + 1].unicode() : u'\0';
  int signo = -1;
  switch (c) {
    case u'(': t.clase = TokenFormula::Clase::AbreParentesis; break;
    case u')': t.clase = TokenFormula::Clase::CierraParentesis; break;
    case u',': t.clase = TokenFormula::Clase::Coma; break;
    case u'+': signo = 0; break;
    case u'-': signo = 1; break;
    case u'*': signo = 2; break;
    case u'/': signo = 3; break;
    case u'^': signo = 4; break;
    case u'&': signo = 5; break;
    case u'%': signo = 6; break;
    case u'=': signo = 7; break;
    // Only "<>", "<=" and ">=" take two characters, kSignos 8 to 10; so "=<" scans as "=" and then
    // "<".
    case u'<': signo = d == u'>' ? 8 : d == u'=' ? 9 : 11; break;
    case u'>': signo = d == u'=' ? 10 : 12; break;
    default: t.clase = TokenFormula::Clase::Desconocido; break;
  }
  // Punctuation and unknown characters cover one character; an operator's end is reset below from
  // its text's length.
  t.fin = i + 1;
  if (signo < 0) return;
  t.clase = TokenFormula::Clase::Operador;
  t.texto = kSignos[signo];
  t.fin = i + int(t.texto.size());
}

TokenFormula leerToken(const QString& s, int i) {
  TokenFormula t;
  t.inicio = i;
  t.inicioParte = i;
  const QChar c = s[i];
  const int n = int(s.size());
  if (c == QLatin1Char('"')) {
    if (leerTexto(s, i, t)) return t;
  } else if (c == QLatin1Char('\'')) {
    if (leerHojaCitada(s, i, t)) return t;
  } else if (c == QLatin1Char('#')) {
    if (leerError(s, i, t)) return t;
  } else if (esDigito(c) || c == QLatin1Char('.') || c == QLatin1Char('$')) {
    if (leerReferencia(s, i, t)) {
      t.clase = TokenFormula::Clase::Referencia;
      return t;
    }
    if (c != QLatin1Char('$') && leerNumero(s, i, t)) return t;
  } else if (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('\\')) {
    // Name characters include "." and digits, so the whole run up to the first other character is
    // the name.
    int k = i;
    while (k < n && esDeNombre(s[k])) ++k;
    if (k < n && s[k] == QLatin1Char('!')) {
      t.hoja = s.mid(i, k - i);
      leerTrasHoja(s, k + 1, t);
      return t;
    }
    const QStringView nombre = QStringView(s).mid(i, k - i);
    // "(" is checked before any reference reading, so "LOG10(" is a function and not cell LOG10
    // followed by "(". fin stops before "(", which becomes its own token.
    if (k < n && s[k] == QLatin1Char('(')) {
      t.clase = TokenFormula::Clase::Funcion;
      t.texto = nombre.toString().toUpper();
      t.fin = k;
      return t;
    }
    // The reference is read from i and must end where terminaReferencia allows, so "A1.5" is no
    // reference and becomes a Nombre.
    if (leerReferencia(s, i, t)) {
      t.clase = TokenFormula::Clase::Referencia;
      return t;
    }
    t.fin = k;
    if (nombre.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
        nombre.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
      t.clase = TokenFormula::Clase::Logico;
      // "TRUE" has 4 characters and "FALSE" 5, so the length tells which.
      t.logico = nombre.size() == 4;
    } else {
      t.clase = TokenFormula::Clase::Nombre;
      t.texto = nombre.toString().toUpper();
    }
    return t;
  } else {
    leerOperador(s, i, t);
    return t;
  }
  t.clase = TokenFormula::Clase::Desconocido;
  t.fin = i + 1;
  return t;
}

}  // namespace

std::vector<TokenFormula> EscanerFormula::tokens(const QString& formula) {
  std::vector<TokenFormula> tokens;
  tokens.reserve(std::min<qsizetype>(formula.size(), 32));
  const int n = int(formula.size());
  int i = 0;
  while (true) {
    while (i < n && formula[i].isSpace()) ++i;
    if (i >= n) break;
    tokens.push_back(leerToken(formula, i));
    // Advancing at least one past the start makes every round consume a character, so the loop
    // ends even when a reader left fin at its start.
    i = std::max(tokens.back().fin, i + 1);
    // An unknown token then covers exactly the characters skipped.
    if (tokens.back().clase == TokenFormula::Clase::Desconocido) tokens.back().fin = i;
  }
  return tokens;
}

QString EscanerFormula::textoDeParte(const ParteReferencia& p) {
  QString texto;
  // A negative part is left out: {fila -1, columna 1, columnaFija} gives "$B". Rows print from 1,
  // so fila 2 gives "3".
  if (p.columna >= 0) {
    if (p.columnaFija) texto += QLatin1Char('$');
    texto += referencia::letrasDeColumna(p.columna);
  }
  if (p.fila >= 0) {
    if (p.filaFija) texto += QLatin1Char('$');
    texto += QString::number(p.fila + 1);
  }
  return texto;
}

}  // namespace vd::viewers
