#pragma once
// Lets GoogleTest print Qt values readably in failure messages; included in every test.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << "0x" << b.toHex().toStdString(); }
inline void PrintTo(const QDateTime& d, std::ostream* os) { *os << d.toString(Qt::ISODateWithMs).toStdString(); }
inline void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }
inline void PrintTo(const QVariant& v, std::ostream* os) { *os << v.toString().toStdString(); }
