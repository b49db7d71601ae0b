#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace lumio {

/// A table of text lines sorted by a key, in one piece of memory (a resource or a file the build wrote): looked up
/// by binary search without parsing the lines. Lines of one key keep their order in the source table.
class KeyedTable final
{
public:
    KeyedTable() = default;
    /// Views `image` (which must outlive the table); an empty table when it is not a keyed table.
    explicit KeyedTable(QByteArrayView image);

    /// The binary form of a table: its lines ("\n"-separated, UTF-8, "|"-separated fields) keyed by field
    /// `keyField`; with `pinyinKey` the key is that field's numbered syllables without tones and spaces.
    static QByteArray build(const QByteArray &text, int keyField, bool pinyinKey);
    /// The key `build` makes of a pinyin field ("ma1 ma5" → "mama").
    static QByteArray pinyinKeyOf(QByteArrayView syllables);

    bool isValid() const { return m_count > 0; }
    int size() const { return int(m_count); }
    /// The lines of a key, in table order.
    QList<QByteArrayView> lines(QByteArrayView key) const;
    /// Line `i` in key order.
    QByteArrayView line(int i) const;

private:
    struct Record
    {
        quint32 key, keyLength, line, lineLength;
    };
    Record record(quint32 i) const;
    QByteArrayView key(const Record &r) const;

    const char *m_records = nullptr; // read with memcpy: a resource has no alignment
    quint32 m_count = 0;
    QByteArrayView m_text;
};

} // namespace lumio
