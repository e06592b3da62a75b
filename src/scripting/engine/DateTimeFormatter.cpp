/*
 * Formats a TDateTime value by a FormatDateTime pattern and parses date, time and date-time text
 * back into TDateTime values, guided by a FormatSettings. format first decodes the value once into
 * its parts through DateTimeMath. It then scans the pattern left to right, consuming runs of the
 * same letter. Settings formats it refers to are expanded by calling itself one level deeper. The
 * parsers split text into numeric fields, order them by the short date format, and leave range
 * checks to DateTimeMath's tryEncode functions.
 */
#include "scripting/engine/DateTimeFormatter.h"

#include "scripting/engine/DateTimeMath.h"
#include "scripting/engine/FormatSettings.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace vd::script {

namespace {

// Pads to at least two digits: 7 gives "07", 123 stays "123".
QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Near the end of s, mid returns fewer characters, so the comparison fails instead of reading past
// the end.
bool startsWithCi(const QString& s, qsizetype i, const char* word) {
  return s.mid(i, qsizetype(qstrlen(word))).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString DateTimeFormatter::format(const QString& pattern, double value, const FormatSettings& fs, int depth) {
  // Depth 0 is the caller's pattern and depth 1 a settings format it names. Anything deeper yields
  // an empty string, which stops a settings format from expanding itself forever.
  if (depth > 1) return QString();
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  DateTimeMath::decodeDate(value, year, month, day);
  DateTimeMath::decodeTime(value, hour, minute, second, msec);
  // dayOfWeek gives 1 for Sunday, so dow indexes the day-name lists from 0 for Sunday.
  const int dow = DateTimeMath::dayOfWeek(value) - 1;

  // a 12-hour clock when the pattern holds an am/pm marker
  bool twelve = false;
  {
    // A pre-scan over the whole pattern, skipping quoted text, decides the 12-hour clock for every
    // h in the pattern, including h before the marker.
    QChar quote;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
      const QChar c = pattern.at(i);
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
      } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        quote = c;
      } else if (startsWithCi(pattern, i, "am/pm") || startsWithCi(pattern, i, "a/p") ||
                 startsWithCi(pattern, i, "ampm")) {
        twelve = true;
      }
    }
  }
  // On a 12-hour clock, hour 0 shows as 12 and hour 13 as 1.
  const int displayHour = twelve ? (hour % 12 == 0 ? 12 : hour % 12) : hour;

  QString out;
  bool afterHour = false;
  const qsizetype n = pattern.size();
  qsizetype i = 0;
  // Counts how many times the letter c repeats from i, in any case; "DdD" is a run of 3.
  auto run = [&](QChar c) {
    qsizetype k = 0;
    while (i + k < n && pattern.at(i + k).toLower() == c) ++k;
    return k;
  };
  while (i < n) {
    const QChar c = pattern.at(i);
    const QChar lc = c.toLower();
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      // An unclosed quote takes the rest of the pattern as literal text.
      const qsizetype end = pattern.indexOf(c, i + 1);
      out += pattern.mid(i + 1, (end < 0 ? n : end) - i - 1);
      i = end < 0 ? n : end + 1;
      continue;
    }
    if (startsWithCi(pattern, i, "am/pm")) {
      const QString marker = hour < 12 ? QStringLiteral("am") : QStringLiteral("pm");
      // The case of the first letter decides the marker's case: "AM/PM" gives "PM", and "am/pm"
      // gives "pm".
      out += pattern.at(i).isUpper() ? marker.toUpper() : marker;
      i += 5;
      continue;
    }
    if (startsWithCi(pattern, i, "a/p")) {
      const QString marker = hour < 12 ? QStringLiteral("a") : QStringLiteral("p");
      out += pattern.at(i).isUpper() ? marker.toUpper() : marker;
      i += 3;
      continue;
    }
    if (startsWithCi(pattern, i, "ampm")) {
      // ampm takes its text from the settings instead of fixed letters.
      out += hour < 12 ? fs.timeAmString : fs.timePmString;
      i += 4;
      continue;
    }
    switch (lc.unicode()) {
      case 'c': {
        out += format(fs.shortDateFormat, value, fs, depth + 1);
        int h = 0, mi = 0, s = 0, ms = 0;
        DateTimeMath::decodeTime(value, h, mi, s, ms);
        // The time is appended only when the value is not exactly midnight.
        if (h || mi || s || ms) out += QLatin1Char(' ') + format(fs.longTimeFormat, value, fs, depth + 1);
        i += 1;
        afterHour = false;
        continue;
      }
      case 'd': {
        const qsizetype k = run(lc);
        if (k == 1)
          out += QString::number(day);
        else if (k == 2)
          out += twoDigits(day);
        else if (k == 3)
          out += fs.shortDayNames.value(dow);
        else if (k == 4)
          out += fs.longDayNames.value(dow);
        else if (k == 5)
          out += format(fs.shortDateFormat, value, fs, depth + 1);
        else
          out += format(fs.longDateFormat, value, fs, depth + 1);
        // At most six letters are consumed, so "ddddddd" is the long date followed by a single d.
        i += qMin<qsizetype>(k, 6);
        afterHour = false;
        continue;
      }
      case 'm': {
        const qsizetype k = run(lc);
        // afterHour is set by h and cleared by every specifier, but not by separators or literal
        // characters. In "h:mm" and "h mm" the m run is therefore minutes, while in "h:n mm" it is
        // a month.
        if (afterHour && k <= 2) {
          out += k == 1 ? QString::number(minute) : twoDigits(minute);
        } else if (k == 1) {
          out += QString::number(month);
        } else if (k == 2) {
          out += twoDigits(month);
        } else if (k == 3) {
          out += fs.shortMonthNames.value(month - 1);
        } else {
          out += fs.longMonthNames.value(month - 1);
        }
        // Runs of four or more give the long month name; letters beyond four start a new run.
        i += qMin<qsizetype>(k, 4);
        afterHour = false;
        continue;
      }
      case 'y': {
        const qsizetype k = run(lc);
        if (k <= 2)
          out += twoDigits(year % 100);
        else
          out += QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
        // The whole run is consumed, and any run of three or more letters gives a four-digit year.
        i += k;
        afterHour = false;
        continue;
      }
      case 'h': {
        const qsizetype k = run(lc);
        out += k == 1 ? QString::number(displayHour) : twoDigits(displayHour);
        i += qMin<qsizetype>(k, 2);
        afterHour = true;
        continue;
      }
      case 'n': {
        const qsizetype k = run(lc);
        out += k == 1 ? QString::number(minute) : twoDigits(minute);
        i += qMin<qsizetype>(k, 2);
        afterHour = false;
        continue;
      }
      case 's': {
        const qsizetype k = run(lc);
        out += k == 1 ? QString::number(second) : twoDigits(second);
        i += qMin<qsizetype>(k, 2);
        afterHour = false;
        continue;
      }
      case 'z': {
        const qsizetype k = run(lc);
        // z and zz print milliseconds unpadded; zzz pads to three digits, so 5 ms is "005".
        out += k >= 3 ? QStringLiteral("%1").arg(msec, 3, 10, QLatin1Char('0')) : QString::number(msec);
        i += qMin<qsizetype>(k, 3);
        afterHour = false;
        continue;
      }
      case 't': {
        const qsizetype k = run(lc);
        // t expands the short time format and tt the long one.
        out += format(k >= 2 ? fs.longTimeFormat : fs.shortTimeFormat, value, fs, depth + 1);
        i += qMin<qsizetype>(k, 2);
        afterHour = false;
        continue;
      }
      case '/':
        out += fs.dateSeparator;
        ++i;
        continue;
      case ':':
        out += fs.timeSeparator;
        ++i;
        continue;
      default:
        // Any other character, including a space, is copied as it is.
        out += c;
        ++i;
        continue;
    }
  }
  return out;
}

QString DateTimeFormatter::dateTimeToStr(double value, const FormatSettings& fs) {
  return format(QStringLiteral("c"), value, fs);
}

bool DateTimeFormatter::parseDate(const QString& text, const FormatSettings& fs, double& value, bool* invalidParts) {
  // the order of day, month and year from the short date format
  QString order;
  // Each of d, m and y counts at its first appearance, so "m/d/yyyy" gives the order "mdy".
  for (QChar c : fs.shortDateFormat.toLower()) {
    if ((c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y')) && !order.contains(c)) order += c;
  }
  // A short date format lacking any of the three letters falls back to day, month, year.
  if (order.size() != 3) order = QStringLiteral("dmy");
  // The settings separator and / - . are all accepted, even mixed in one date.
  const QString separators = QString(fs.dateSeparator) + QStringLiteral("/-.");
  QStringList parts;
  QString current;
  for (QChar c : text.trimmed()) {
    if (separators.contains(c)) {
      parts << current;
      current.clear();
    } else if (c.isDigit() && c.unicode() < 128) {
      current += c;
    } else {
      return false;
    }
  }
  parts << current;
  if (parts.size() == 2) {
    // day and month: the current year
    const QString yearText = QString::number(QDate::currentDate().year());
    const qsizetype y = order.indexOf(QLatin1Char('y'));
    // With two fields, the current year is inserted where the year belongs in the order.
    parts.insert(y, yearText);
  }
  if (parts.size() != 3) return false;
  int d = 0, m = 0, y = 0;
  for (int k = 0; k < 3; ++k) {
    bool ok = false;
    const int v = parts.at(k).toInt(&ok);
    // An empty field, as in "1//2", rejects the text.
    if (!ok || parts.at(k).isEmpty()) return false;
    switch (order.at(k).unicode()) {
      case 'd': d = v; break;
      case 'm': m = v; break;
      default:
        y = v;
        // A one- or two-digit year gets the current century added and is then moved by 100 years
        // to lie within 50 years of now. A three-digit field such as "085" is taken as year 85.
        if (parts.at(k).size() <= 2) {
          // two-digit years fall within 50 years of now
          const int now = QDate::currentDate().year();
          y += now / 100 * 100;
          if (y > now + 50)
            y -= 100;
          else if (y < now - 50)
            y += 100;
        }
        break;
    }
  }
  const bool ok = DateTimeMath::tryEncodeDate(y, m, d, value);
  // invalidParts is only ever set to true, so the caller must start it at false.
  if (!ok && invalidParts) *invalidParts = true;
  return ok;
}

bool DateTimeFormatter::parseTime(const QString& text, const FormatSettings& fs, double& value) {
  QString t = text.trimmed();
  int offset = 0;
  bool twelve = false;
  // Markers are tried in order: the settings' am and pm strings, then "AM" and "PM". The first
  // suffix that matches wins, and empty settings strings are skipped.
  for (const QString& marker : {fs.timeAmString, fs.timePmString, QStringLiteral("AM"), QStringLiteral("PM")}) {
    if (!marker.isEmpty() && t.endsWith(marker, Qt::CaseInsensitive)) {
      twelve = true;
      offset = marker.compare(fs.timePmString, Qt::CaseInsensitive) == 0 ||
                       marker.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0
                   ? 12
                   : 0;
      t.chop(marker.size());
      t = t.trimmed();
      break;
    }
  }
  const QString sep = QRegularExpression::escape(QString(fs.timeSeparator));
  // The template stays fixed; each call substitutes the escaped current separator for %1. It
  // accepts h:n with optional :s and an optional .z or ,z after the seconds.
  static const QString pattern = QStringLiteral("^(\\d{1,2})%1(\\d{1,2})(?:%1(\\d{1,2})(?:[.,](\\d{1,3}))?)?$");
  const QRegularExpression re(pattern.arg(sep));
  const QRegularExpressionMatch match = re.match(t);
  if (!match.hasMatch()) return false;
  int h = match.captured(1).toInt();
  const int n = match.captured(2).toInt();
  const int s = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
  QString z = match.captured(4);
  while (!z.isEmpty() && z.size() < 3) z += QLatin1Char('0');
  const int ms = z.isEmpty() ? 0 : z.toInt();
  if (twelve) {
    if (h < 1 || h > 12) return false;
    // On a 12-hour clock hours must be 1 to 12: 12 AM becomes 0, 12 PM becomes 12, and 1 PM
    // becomes 13.
    h = h % 12 + offset;
  }
  // Ranges of hour, minute, second and millisecond are checked only here.
  return DateTimeMath::tryEncodeTime(h, n, s, ms, value);
}

bool DateTimeFormatter::parseDateTime(const QString& text, const FormatSettings& fs, double& value) {
  const QString t = text.trimmed();
  // The first space splits the date from the time.
  const qsizetype space = t.indexOf(QLatin1Char(' '));
  if (space < 0) {
    // Without a space the text may be a date alone or, failing that, a time alone.
    if (parseDate(t, fs, value)) return true;
    return parseTime(t, fs, value);
  }
  double date = 0;
  double time = 0;
  if (!parseDate(t.left(space), fs, date) || !parseTime(t.mid(space + 1), fs, time)) return false;
  // For dates before the epoch the time is subtracted, because a negative TDateTime's fraction
  // counts forward from its date.
  value = date >= 0 ? date + time : date - time;
  return true;
}

}  // namespace vd::script
