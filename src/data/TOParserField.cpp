#include "data/TOParserField.h"

#include <stdexcept>

namespace vd::data {

int TOParserField::AsInteger() const {
  const QString text = FString.trimmed();
  if (text.isEmpty()) return 0;
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  return ok ? value : 0;
}

void TOParserField::setAsInteger(int value) { FString = QString::number(value); }

bool TOParserField::AsBoolean() const { return AsInteger() != 0; }

void TOParserField::setAsBoolean(bool value) { FString = value ? QStringLiteral("1") : QStringLiteral("0"); }

double TOParserField::AsFloat() const {
  // QString::toDouble reads the C locale: "." is the separator on every machine.
  bool ok = false;
  const double value = FString.trimmed().toDouble(&ok);
  return ok ? value : 0.0;
}

void TOParserField::setAsFloat(double value) { FString = QString::number(value, 'g', QLocale::FloatingPointShortest); }

QString TOParserField::dateTimeFormat(const QLocale& locale) {
  // Short formats drop the century and the seconds; a value written and read back must
  // come back the same, so the year is widened and the seconds kept.
  QString date = locale.dateFormat(QLocale::ShortFormat);
  if (!date.contains(QLatin1String("yyyy"))) date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
  // The long time format carries the seconds and the time zone name ("t", outside quoted
  // text), which no reader wants back.
  const QString longTime = locale.timeFormat(QLocale::LongFormat);
  QString time;
  bool quoted = false;
  for (const QChar c : longTime) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (quoted || c != QLatin1Char('t')) time.append(c);
  }
  return date + QLatin1Char(' ') + time.trimmed();
}

QDateTime TOParserField::AsDateTime() const { return AsDateTime(QLocale::system()); }

QDateTime TOParserField::AsDateTime(const QLocale& locale) const {
  const QString text = FString.trimmed();
  if (text.isEmpty()) return QDateTime::currentDateTime();
  QDateTime value = locale.toDateTime(text, dateTimeFormat(locale));
  if (!value.isValid()) value = locale.toDateTime(text, QLocale::ShortFormat);
  if (!value.isValid()) {
    QString date = locale.dateFormat(QLocale::ShortFormat);
    if (!date.contains(QLatin1String("yyyy"))) date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    const QDate day = locale.toDate(text, date);
    if (day.isValid()) value = QDateTime(day, QTime(0, 0));
  }
  if (!value.isValid()) value = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!value.isValid())
    throw std::invalid_argument(QStringLiteral("'%1' no es una fecha y hora válida").arg(text).toStdString());
  return value;
}

void TOParserField::setAsDateTime(const QDateTime& value) { setAsDateTime(value, QLocale::system()); }

void TOParserField::setAsDateTime(const QDateTime& value, const QLocale& locale) {
  FString = value.isValid() ? locale.toString(value, dateTimeFormat(locale)) : QString();
}

}  // namespace vd::data
