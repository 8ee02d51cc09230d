#include "IniFile.h"

#include "RegularFile.h"

#include <QFile>

int32_t IniTextToInteger(const QString& text, int32_t defaultValue)
{
    QString t = text.trimmed();
    // The ini reader of the original host strips one pair of quotes around a value.
    if (t.size() >= 2 && (t.front() == u'"' || t.front() == u'\'') && t.back() == t.front())
        t = t.mid(1, t.size() - 2).trimmed();
    bool negative = false;
    if (t.startsWith(u'+') || t.startsWith(u'-')) {
        negative = t.front() == u'-';
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty())
        return defaultValue;
    int64_t value = 0;
    for (QChar c : t) {
        const char16_t u = c.unicode();
        int digit = 16;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        if (digit >= base)
            return defaultValue;
        value = value * base + digit;
        if (value > 0xFFFFFFFFLL)
            return defaultValue;
    }
    if (base == 16) {
        // Hexadecimal reads the 32 bits as they stand, so $FFFFFFFF is -1.
        value = int32_t(uint32_t(value));
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return defaultValue;
    return int32_t(value);
}

static constexpr qint64 MaxLineLength = 4096;

int32_t ReadIniInteger(const QString& fileName, const QString& section, const QString& key, int32_t defaultValue)
{
    QFile file;
    if (!OpenRegularFile(file, fileName).isEmpty())
        return defaultValue; // a FIFO too: the settings never wait on a writer

    bool inSection = false;
    bool firstLine = true;
    while (!file.atEnd()) {
        // Lines are read in bounded pieces, so a huge or binary file cannot exhaust memory; the
        // rest of an overlong line is skipped, so that no piece of it reads as a line of its own.
        const QByteArray raw = file.readLine(MaxLineLength);
        if (raw.isEmpty())
            break;
        if (!raw.endsWith('\n') && !file.atEnd()) {
            while (!file.atEnd() && !file.readLine(MaxLineLength).endsWith('\n')) {
            }
            firstLine = false;
            continue;
        }
        QString line = QString::fromUtf8(raw).trimmed();
        if (firstLine && line.startsWith(QChar(0xFEFF)))
            line = line.mid(1).trimmed();
        firstLine = false;
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype end = line.indexOf(u']');
            inSection = end > 0 && line.mid(1, end - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return IniTextToInteger(line.mid(equals + 1), defaultValue);
    }
    return defaultValue;
}
