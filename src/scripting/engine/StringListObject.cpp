#include "scripting/engine/StringListObject.h"

#include "scripting/engine/ScriptException.h"

#include <algorithm>

namespace vd::script {

void StringListObject::checkIndex(qsizetype index, qsizetype limit) const
{
    if (index < 0 || index >= limit)
        throw ScriptException(QStringLiteral("EStringListError"),
                              QStringLiteral("List index (%1) out of bounds").arg(index));
}

void StringListObject::changed()
{
    if (onChange)
        onChange();
}

int StringListObject::compare(const QString& a, const QString& b) const
{
    return QString::compare(a, b, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

QString StringListObject::at(qsizetype index) const
{
    checkIndex(index, m_items.size());
    return m_items.at(index);
}

void StringListObject::set(qsizetype index, const QString& s)
{
    checkIndex(index, m_items.size());
    m_items[index] = s;
    changed();
}

qsizetype StringListObject::add(const QString& s)
{
    if (!m_sorted) {
        m_items.append(s);
        changed();
        return m_items.size() - 1;
    }
    qsizetype index = 0;
    if (find(s, index)) {
        if (duplicates == Duplicates::Ignore)
            return index;
        if (duplicates == Duplicates::Error)
            throw ScriptException(QStringLiteral("EStringListError"),
                                  QStringLiteral("String list does not allow duplicates"));
    }
    m_items.insert(index, s);
    changed();
    return index;
}

void StringListObject::insert(qsizetype index, const QString& s)
{
    if (m_sorted)
        throw ScriptException(QStringLiteral("EStringListError"),
                              QStringLiteral("Operation not allowed on sorted list"));
    checkIndex(index, m_items.size() + 1);
    m_items.insert(index, s);
    changed();
}

void StringListObject::remove(qsizetype index)
{
    checkIndex(index, m_items.size());
    m_items.removeAt(index);
    changed();
}

void StringListObject::clear()
{
    m_items.clear();
    changed();
}

void StringListObject::exchange(qsizetype a, qsizetype b)
{
    checkIndex(a, m_items.size());
    checkIndex(b, m_items.size());
    m_items.swapItemsAt(a, b);
    changed();
}

void StringListObject::move(qsizetype from, qsizetype to)
{
    checkIndex(from, m_items.size());
    checkIndex(to, m_items.size());
    m_items.move(from, to);
    changed();
}

void StringListObject::assign(const QStringList& items)
{
    m_items = items;
    if (m_sorted)
        sort();
    changed();
}

qsizetype StringListObject::indexOf(const QString& s) const
{
    if (m_sorted) {
        qsizetype index = 0;
        return find(s, index) ? index : -1;
    }
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (compare(m_items.at(i), s) == 0)
            return i;
    }
    return -1;
}

QString StringListObject::name(qsizetype index) const
{
    const QString& s = m_items.at(index);
    const qsizetype sep = s.indexOf(nameValueSeparator);
    return sep < 0 ? QString() : s.left(sep);
}

qsizetype StringListObject::indexOfName(const QString& wanted) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const qsizetype sep = m_items.at(i).indexOf(nameValueSeparator);
        if (sep >= 0 && compare(m_items.at(i).left(sep), wanted) == 0)
            return i;
    }
    return -1;
}

QString StringListObject::valueFromIndex(qsizetype index) const
{
    checkIndex(index, m_items.size());
    const QString& s = m_items.at(index);
    const qsizetype sep = s.indexOf(nameValueSeparator);
    return sep < 0 ? QString() : s.mid(sep + 1);
}

void StringListObject::setValueFromIndex(qsizetype index, const QString& value)
{
    checkIndex(index, m_items.size());
    set(index, name(index) + nameValueSeparator + value);
}

QString StringListObject::value(const QString& wanted) const
{
    const qsizetype i = indexOfName(wanted);
    return i < 0 ? QString() : valueFromIndex(i);
}

void StringListObject::setValue(const QString& entry, const QString& value)
{
    const qsizetype i = indexOfName(entry);
    if (value.isEmpty()) {
        if (i >= 0)
            remove(i);
        return;
    }
    if (i < 0)
        add(entry + nameValueSeparator + value);
    else
        set(i, entry + nameValueSeparator + value);
}

QString StringListObject::text() const
{
    QString out;
    for (const QString& s : m_items)
        out += s + lineBreak;
    return out;
}

void StringListObject::setText(const QString& text)
{
    m_items.clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            m_items.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        m_items.append(text.mid(start));
    if (m_sorted)
        sort();
    changed();
}

QString StringListObject::delimited(QChar delimiterChar, QChar quote, bool strict) const
{
    if (m_items.size() == 1 && m_items.first().isEmpty())
        return QString(2, quote);
    QStringList parts;
    for (const QString& s : m_items) {
        bool needsQuotes = false;
        for (QChar c : s) {
            if (c == quote || c == delimiterChar || (!strict && c.unicode() <= ' ')) {
                needsQuotes = true;
                break;
            }
        }
        if (needsQuotes) {
            QString q = s;
            q.replace(quote, QString(2, quote));
            parts << quote + q + quote;
        } else {
            parts << s;
        }
    }
    return parts.join(delimiterChar);
}

void StringListObject::setDelimited(const QString& text, QChar delimiterChar, QChar quote, bool strict)
{
    m_items.clear();
    const qsizetype n = text.size();
    qsizetype p = 0;
    auto blank = [&](qsizetype i) { return i < n && text.at(i).unicode() >= 1 && text.at(i).unicode() <= ' '; };
    if (!strict) {
        while (blank(p))
            ++p;
    }
    while (p < n) {
        QString item;
        if (text.at(p) == quote) {
            ++p;
            while (p < n) {
                if (text.at(p) == quote) {
                    if (p + 1 < n && text.at(p + 1) == quote) {
                        item += quote;
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text.at(p++);
            }
        } else {
            const qsizetype start = p;
            while (p < n && text.at(p) != delimiterChar && (strict || text.at(p).unicode() > ' '))
                ++p;
            item = text.mid(start, p - start);
        }
        m_items.append(item);
        if (!strict) {
            while (blank(p))
                ++p;
        }
        if (p < n && text.at(p) == delimiterChar) {
            if (p + 1 == n)
                m_items.append(QString());
            do {
                ++p;
            } while (!strict && blank(p));
        }
    }
    if (m_sorted)
        sort();
    changed();
}

void StringListObject::sort()
{
    std::stable_sort(m_items.begin(), m_items.end(),
                     [this](const QString& a, const QString& b) { return compare(a, b) < 0; });
    changed();
}

void StringListObject::setSorted(bool sorted)
{
    if (sorted && !m_sorted)
        sort();
    m_sorted = sorted;
}

bool StringListObject::find(const QString& s, qsizetype& index) const
{
    // the first of equal items, or where s would go (the library's binary search)
    qsizetype low = 0;
    qsizetype high = m_items.size() - 1;
    bool found = false;
    while (low <= high) {
        const qsizetype mid = (low + high) / 2;
        const int c = compare(m_items.at(mid), s);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0) {
                found = true;
                if (duplicates != Duplicates::Accept)
                    low = mid;
            }
        }
    }
    index = low;
    return found;
}

} // namespace vd::script
