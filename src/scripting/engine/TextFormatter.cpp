/*
 * Implements Format and the general float form. format() copies the pattern and replaces each
 * specifier with its text, keeping one cursor, next, over args. Each specifier and each '*' takes
 * the argument at the cursor, and an index: prefix moves the cursor first, so later specifiers
 * continue from there. A missing or wrong-kind argument raises the invalid-index EConvertError,
 * and a broken or unknown specifier raises the invalid-specifier one.
 */
#include "scripting/engine/TextFormatter.h"

#include "scripting/engine/Convert.h"
#include "scripting/engine/FormatSettings.h"
#include "scripting/engine/Limits.h"
#include "scripting/engine/NumberFormatter.h"
#include "scripting/engine/ScriptException.h"

#include <cmath>

namespace vd::script {

QString TextFormatter::general(double value, int precision, const FormatSettings& fs) {
  // Precision is clamped to 1..17; from 15 on, the full FloatToStr form is used.
  precision = qBound(1, precision, 17);
  if (precision >= 15) return NumberFormatter::floatToStr(value, fs);
  QString text = QString::number(value, 'G', precision);
  // "1.5E+07" -> "1.5E7", as FloatToStr writes exponents
  const qsizetype e = text.indexOf(QLatin1Char('E'));
  // QString writes a sign and at least two exponent digits; reparsing the exponent as a number
  // drops both, so 1.5E-05 becomes 1.5E-5.
  if (e >= 0) {
    QString mantissa = text.left(e);
    int exponent = text.mid(e + 1).toInt();
    text = mantissa + QLatin1Char('E') + QString::number(exponent);
  }
  // QString always writes '.', which is swapped here for the settings' separator.
  text.replace(QLatin1Char('.'), fs.decimalSeparator);
  return text;
}

QString TextFormatter::format(const QString& pattern, const std::vector<Value>& args, const FormatSettings& fs) {
  auto invalid = [&]() {
    throw ScriptException(QStringLiteral("EConvertError"),
                          QStringLiteral("Invalid argument index in format \"%1\"").arg(pattern));
  };
  auto badSpecifier = [&]() {
    throw ScriptException(QStringLiteral("EConvertError"),
                          QStringLiteral("Invalid format specifier : \"%1\"").arg(pattern));
  };
  QString out;
  size_t next = 0;
  const qsizetype n = pattern.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = pattern.at(i);
    if (c != QLatin1Char('%')) {
      out += c;
      continue;
    }
    // A lone '%' at the end of the pattern is a bad specifier; "%%" writes one '%'.
    if (++i >= n) badSpecifier();
    if (pattern.at(i) == QLatin1Char('%')) {
      out += QLatin1Char('%');
      continue;
    }
    // [index ':'] ['-'] [width] ['.' precision] type
    auto number = [&](bool& present) -> int {
      // Reads a number at i. '*' takes the next argument, which must be an Integer, clamped to
      // plus or minus Limits::MaxFieldWidth; digits are capped at that limit as they accrue.
      present = false;
      if (i < n && pattern.at(i) == QLatin1Char('*')) {
        ++i;
        present = true;
        if (next >= args.size() || !args[next].deref().isInt()) invalid();
        return int(qBound<qint64>(-Limits::MaxFieldWidth, args[next++].deref().asInt(), Limits::MaxFieldWidth));
      }
      qint64 value = 0;
      while (i < n && pattern.at(i).isDigit()) {
        value = qMin<qint64>(value * 10 + pattern.at(i).digitValue(), Limits::MaxFieldWidth);
        present = true;
        ++i;
      }
      return int(value);
    };
    bool present = false;
    const qsizetype start = i;
    int first = 0;
    // Leading digits are an index only when a ':' follows; otherwise i goes back so they are read
    // again as the width. "%1:s" picks argument 1, while "%10s" pads to 10.
    if (i < n && pattern.at(i).isDigit()) {
      first = number(present);
      if (i < n && pattern.at(i) == QLatin1Char(':')) {
        ++i;
        // The index is only bounds-checked when the argument is taken.
        next = size_t(first);
      } else {
        i = start;
      }
    }
    bool left = false;
    if (i < n && pattern.at(i) == QLatin1Char('-')) {
      left = true;
      ++i;
    }
    bool hasWidth = false;
    const int width = number(hasWidth);
    bool hasPrecision = false;
    int precision = 0;
    if (i < n && pattern.at(i) == QLatin1Char('.')) {
      ++i;
      precision = number(hasPrecision);
      // A '.' alone still sets a precision of 0, so "%.s" writes empty text.
      hasPrecision = true;
    }
    if (i >= n) badSpecifier();
    // Type letters are case-insensitive.
    const QChar type = pattern.at(i).toLower();
    if (next >= args.size()) invalid();
    const Value& arg = args[next++].deref();
    QString text;
    switch (type.unicode()) {
      case 'd':
      case 'u':
      case 'x': {
        qint64 v = 0;
        if (arg.isInt())
          v = arg.asInt();
        else if (arg.isString() && NumberFormatter::parseInt(arg.asString(), v))
          ;
        else
          invalid();
        // Values that fit 32 bits are shown as 32-bit two's complement, so -1 gives FFFFFFFF
        // rather than sixteen F's.
        if (type == QLatin1Char('x')) {
          const bool small = v >= -2147483648LL && v <= 2147483647LL;
          text = QString::number(small ? quint64(quint32(v)) : quint64(v), 16).toUpper();
        } else if (type == QLatin1Char('u') && v < 0) {
          const bool small = v >= -2147483648LL;
          text = QString::number(small ? quint64(quint32(v)) : quint64(v));
        } else {
          // The magnitude is taken as -(v+1)+1 so that the lowest qint64 does not overflow on
          // negation.
          text = QString::number(v < 0 ? -(v + 1) + quint64(1) : quint64(v));
        }
        // Zeros are padded before the sign is added, so "%.3d" of -5 gives -005.
        if (hasPrecision && text.size() < precision) text.prepend(QString(precision - text.size(), QLatin1Char('0')));
        if (v < 0 && type == QLatin1Char('d')) text.prepend(QLatin1Char('-'));
        break;
      }
      case 'e':
      case 'f':
      case 'g':
      case 'n':
      case 'm': {
        if (!arg.isNumber()) invalid();
        const double v = Convert::toDouble(arg);
        switch (type.unicode()) {
          case 'e': {
            // Precision counts digits, with a default of 17, clamped to 1..18.
            const int digits = hasPrecision ? qBound(1, precision, 18) : 17;
            text = NumberFormatter::scientific(v, digits - 1, 3, fs);
            break;
          }
          case 'f': text = NumberFormatter::fixed(v, hasPrecision ? precision : 2, false, fs); break;
          case 'g': text = general(v, hasPrecision ? precision : 15, fs); break;
          case 'n': text = NumberFormatter::fixed(v, hasPrecision ? precision : 2, true, fs); break;
          default: {
            const QString amount =
                NumberFormatter::fixed(std::fabs(v), hasPrecision ? precision : fs.currencyDecimals, true, fs);
            // The sign goes before the currency string, and the amount is formatted from the
            // absolute value.
            text = (v < 0 ? QStringLiteral("-") : QString()) + fs.currencyString + amount;
            break;
          }
        }
        break;
      }
      case 's':
        if (arg.isObject() || arg.kind() == ValueKind::Array || arg.kind() == ValueKind::Record ||
            arg.kind() == ValueKind::Set)
          invalid();
        // Null gives empty text, and a precision truncates: "%.2s" of abc gives ab.
        text = arg.isNull() ? QString() : Convert::toString(arg);
        if (hasPrecision && text.size() > precision) text.truncate(precision);
        break;
      default: badSpecifier();
    }
    // Width only pads with spaces and never truncates, and '-' pads on the right. A negative '*'
    // width pads nothing.
    if (hasWidth && text.size() < width) {
      const QString pad(width - text.size(), QLatin1Char(' '));
      text = left ? text + pad : pad + text;
    }
    out += text;
  }
  return out;
}

}  // namespace vd::script
