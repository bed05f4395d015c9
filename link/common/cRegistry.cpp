/*
 * Reads and writes one registry value through the platform registry store, turning stored bytes
 * into a tagged value by their registry type and back again. Every public call works on the place
 * held in the fields (root, key path, value name), so callers set those first. Value also records
 * the type it found, and setValue uses that type to choose the encoding. Failures are thrown
 * through raise, except in CreateAdditionalEXEAssociations, which catches and records them. The
 * association methods keep rewriting the key path and write each default value twice: once under
 * the classes root and once under the local machine's SOFTWARE\Classes.
 */
#include "link/common/cRegistry.h"

#include "platform/registrystore.h"
#include "platform/runtime/VbRuntime.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtEndian>

namespace reg = platform::registry;

namespace {

// Decodes UTF-16 little-endian, two bytes per character with the low byte first. For example,
// bytes 41 00 42 00 00 00 (size 6) give chars = 2 and the text "AB". An odd trailing byte falls
// out of the division, and data of size 0 or 1 gives chars = -1, so the loop does not run and the
// text is empty.
QString textOf(const QByteArray& data)
{
    // The stored size counts the terminating NUL: one character less is read,
    // so a list of texts keeps the NULs between its items.
    const qsizetype chars = data.size() / 2 - 1;
    QString text;
    for (qsizetype i = 0; i < chars; ++i)
        text.append(QChar(char16_t(quint8(data[2 * i]) | (quint8(data[2 * i + 1]) << 8))));
    return text;
}

// Shorter data is padded with zero bytes and longer data is cut, so only the first four bytes
// count, read low byte first. For example, bytes 01 02 give 0x0201 = 513.
qint32 int32Of(QByteArray data)
{
    data.resize(4, '\0');
    return qFromLittleEndian<qint32>(data.constData());
}

// A reference needs a "%" and a further "%" at least two characters later:
// 'a%b%' holds one, '%%' does not.
bool holdsReference(const QString& text)
{
    const qsizetype first = text.indexOf(QLatin1Char('%'));
    return first >= 0 && text.indexOf(QLatin1Char('%'), first + 2) >= 0;
}

}  // namespace

QString cRegistry::errorSource()
{
    // completeBaseName drops the directory and only the last suffix, so "Panel.exe" gives
    // "Panel.cRegistry".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".cRegistry");
}

void cRegistry::raise(qint32 number, const QString& description)
{
    throw platform::AppError(number, errorSource(), description);
}

QString cRegistry::placeText() const
{
    // The result starts with a quote and leaves the section's quote open; callers close it with
    // what they append. With HKEY_LOCAL_MACHINE and section "SOFTWARE\X" it reads
    // "'-2147483646',Section: 'SOFTWARE\X".
    return QStringLiteral("'%1',Section: '%2").arg(QString::number(m_classKey), m_sectionKey);
}

QString cRegistry::valueDescription(const TaggedValue& vValue) const
{
    // The value is shown through toText: numbers with the locale's decimal mark, bytes as Latin-1
    // characters, an empty value as nothing.
    return QStringLiteral("Failed to set registry value Key: ") + placeText() + QStringLiteral("',Key: '") + m_valueKey
           + QStringLiteral("' to value: '") + TaggedText::toText(vValue) + QLatin1Char('\'');
}

bool cRegistry::KeyExists() const { return reg::keyExists(quint32(m_classKey), m_sectionKey); }

bool cRegistry::CreateKey()
{
    if (!reg::createKey(quint32(m_classKey), m_sectionKey))
        raise(ErrRegistry, QStringLiteral("Failed to create registry Key: '") + m_sectionKey);
    // The result is always true when the call returns; a failure never comes back as false.
    return true;
}

bool cRegistry::DeleteKey()
{
    if (!reg::deleteKey(quint32(m_classKey), m_sectionKey))
        raise(ErrRegistry, QStringLiteral("Failed to delete registry Key: ") + placeText());
    return true;
}

bool cRegistry::DeleteValue()
{
    // The write-access check comes first, so a key that cannot be opened gets its own message
    // before any delete is tried.
    if (!reg::keyWritable(quint32(m_classKey), m_sectionKey))
        raise(ErrRegistry, QStringLiteral("Failed to open key ") + placeText() + QStringLiteral("' for delete access"));
    if (!reg::deleteValue(quint32(m_classKey), m_sectionKey, m_valueKey))
        raise(ErrRegistry, QStringLiteral("Failed to delete registry Key: ") + placeText() + QStringLiteral("',Key: '")
                               + m_valueKey);
    return true;
}

TaggedValue cRegistry::Value()
{
    const std::optional<reg::Value> stored = reg::queryValue(quint32(m_classKey), m_sectionKey, m_valueKey);
    // A missing key or value returns Default and leaves ValueType as it was.
    if (!stored)
        return m_default;
    m_valueType = qint32(stored->type);
    switch (stored->type) {
    case REG_SZ:
    // A REG_MULTI_SZ list comes back as one text, its items separated by NUL characters.
    case REG_MULTI_SZ: return textOf(stored->data);
    case REG_EXPAND_SZ: return ExpandEnvironmentText(textOf(stored->data));
    case REG_DWORD: return int32Of(stored->data);
    // For example, stored bytes 00 00 01 00 read as 0x00010000, and the swap gives 0x00000100 =
    // 256.
    case REG_DWORD_BIG_ENDIAN: return SwapByteOrder(int32Of(stored->data));
    // REG_NONE, REG_BINARY, REG_LINK and any unknown type come back as the raw stored bytes.
    default: return stored->data;
    }
}

void cRegistry::setValue(const TaggedValue& vValue)
{
    const quint32 root = quint32(m_classKey);
    if (!reg::createKey(root, m_sectionKey))
        raise(ErrRegistry, valueDescription(vValue));

    quint32 type = 0;
    QByteArray data;
    // The encoding follows ValueType, not the kind of value passed. Value sets ValueType to the
    // type it read, so a read followed by a write keeps a text stored as text.
    switch (m_valueType) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        const QString text = TaggedText::toText(vValue);
        // For example, "%PATH%\bin" is stored as REG_EXPAND_SZ, while "100%" is stored as REG_SZ
        // even when ValueType was REG_EXPAND_SZ.
        type = holdsReference(text) ? REG_EXPAND_SZ : REG_SZ;
        data = reg::textData(text);
        break;
    }
    case REG_BINARY:
        // Only a byte array is accepted here; a text is not converted to bytes.
        if (!std::holds_alternative<QByteArray>(vValue))
            raise(ErrRegistry, QStringLiteral("Type mismatch"));
        type = REG_BINARY;
        data = std::get<QByteArray>(vValue);
        break;
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        // Anything but a 16/32-bit integer would be dropped without a word;
        // a caller must not take that for a stored value.
        qint32 n = 0;
        if (const auto* s = std::get_if<std::int16_t>(&vValue))
            n = *s;
        else if (const auto* l = std::get_if<std::int32_t>(&vValue))
            n = *l;
        else
            raise(ErrSetValue, valueDescription(vValue));
        type = REG_DWORD;
        data.resize(4);
        // For example, 513 is stored as bytes 01 02 00 00.
        qToLittleEndian<qint32>(n, data.data());
        break;
    }
    // REG_NONE, REG_LINK, REG_MULTI_SZ and unknown types cannot be written and raise ErrSetValue.
    default: raise(ErrSetValue, valueDescription(vValue));
    }
    if (!reg::setValue(root, m_sectionKey, m_valueKey, type, data))
        raise(ErrSetValue, valueDescription(vValue));
}

bool cRegistry::EnumerateValues(QStringList& sKeyNames, qint32& iKeyCount) const
{
    // A key that cannot be read gives an empty list and a count of 0, the same result as a key
    // with no values.
    sKeyNames = reg::valueNames(quint32(m_classKey), m_sectionKey).value_or(QStringList());
    iKeyCount = qint32(sKeyNames.size());
    return true;
}

bool cRegistry::EnumerateSections(QStringList& sSect, qint32& iSectCount) const
{
    // The outputs are cleared first, so when an error is raised they are left empty with a count
    // of 0.
    sSect.clear();
    iSectCount = 0;
    // Store errors and standard exceptions are raised again as ErrEnumerateSections with their
    // text; any other exception passes through unchanged.
    try {
        sSect = reg::subKeyNames(quint32(m_classKey), m_sectionKey).value_or(QStringList());
    } catch (const platform::AppError& e) {
        raise(ErrEnumerateSections, e.description());
    } catch (const std::exception& e) {
        raise(ErrEnumerateSections, QString::fromLocal8Bit(e.what()));
    }
    iSectCount = qint32(sSect.size());
    return true;
}

void cRegistry::SetClassDefaultValue(const QString& sValue)
{
    // The same text goes to two places, for example HKCR\.trc and HKLM\SOFTWARE\Classes\.trc. Both
    // writes use the current ValueType.
    m_classKey = HKEY_CLASSES_ROOT;
    setValue(sValue);
    const QString section = m_sectionKey;
    m_classKey = HKEY_LOCAL_MACHINE;
    m_sectionKey = QStringLiteral("SOFTWARE\\Classes\\") + section;
    setValue(sValue);
    // Only SectionKey is put back; ClassKey stays HKEY_LOCAL_MACHINE. If either write raises, both
    // fields keep whatever they held at that moment.
    m_sectionKey = section;
}

// For example, 0x12345678 becomes 0x78563412.
qint32 cRegistry::SwapByteOrder(qint32 lValue) { return qint32(qbswap(quint32(lValue))); }

QString cRegistry::ExpandEnvironmentText(const QString& sText)
{
    // A reference to a name the environment does not hold stays as written.
    QString out;
    qsizetype pos = 0;
    // Each pass copies the text up to the next pair of "%" signs and then the expansion. With X=v,
    // "a%X%b" gives "av" + "b". "%%" has an empty name and stays "%%", and "50%" has no closing
    // sign, so its tail is copied as it is.
    while (pos < sText.size()) {
        const qsizetype open = sText.indexOf(QLatin1Char('%'), pos);
        const qsizetype close = open < 0 ? -1 : sText.indexOf(QLatin1Char('%'), open + 1);
        if (close < 0) {
            out += sText.mid(pos);
            break;
        }
        out += sText.mid(pos, open - pos);
        const QString name = sText.mid(open + 1, close - open - 1);
        if (!name.isEmpty() && qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
            out += qEnvironmentVariable(name.toLocal8Bit().constData());
        else
            out += sText.mid(open, close - open + 1);
        pos = close + 1;
    }
    return out;
}

void cRegistry::CreateEXEAssociation(const QString& sExePath, const QString& sClassName,
                                     const QString& sClassDescription, const QString& sAssociation,
                                     const QString& sOpenMenuText, bool bSupportPrint, const QString& sPrintMenuText,
                                     bool bSupportNew, const QString& sNewMenuText, bool bSupportInstall,
                                     const QString& sInstallMenuText, qint32 lDefaultIconIndex)
{
    // The path is trimmed and wrapped in quotes on whichever ends lack them, so C:\A B\p.exe
    // becomes "C:\A B\p.exe".
    QString path = vb::Trim(sExePath);
    if (!path.startsWith(QLatin1Char('"')))
        path.prepend(QLatin1Char('"'));
    if (!path.endsWith(QLatin1Char('"')))
        path.append(QLatin1Char('"'));
    const auto command = [&](const char* option) -> QString {
        // For example, command("/p ") gives "C:\p.exe" /p "%1" with the path quoted, and the open
        // verb gives the quoted path, a blank and "%1" in quotes.
        return path + QLatin1Char(' ') + QLatin1String(option) + QStringLiteral("\"%1\"");
    };
    const auto orDefault = [](const QString& text, const QString& fallback) {
        return text.isEmpty() ? fallback : text;
    };
    const auto write = [&](const QString& suffix, const QString& value) {
        m_sectionKey = sClassName + suffix;
        SetClassDefaultValue(value);
    };

    // An empty value name writes each key's default value. A command holds a single "%", so
    // setValue keeps it REG_SZ unless the path itself holds a reference.
    m_valueType = REG_SZ;
    m_valueKey.clear();
    // The first pair maps the extension to the class: sAssociation "trc" writes key ".trc" with
    // the class name.
    m_sectionKey = QLatin1Char('.') + sAssociation;
    SetClassDefaultValue(sClassName);
    // An empty suffix writes the class key itself, holding the description.
    write(QString(), sClassDescription);
    write(QStringLiteral("\\shell\\open"), orDefault(sOpenMenuText, QStringLiteral("&Open")));
    write(QStringLiteral("\\shell\\open\\command"), command(""));
    if (bSupportPrint) {
        write(QStringLiteral("\\shell\\print"), orDefault(sPrintMenuText, QStringLiteral("&Print")));
        write(QStringLiteral("\\shell\\print\\command"), command("/p "));
    }
    if (bSupportInstall) {
        // With no menu text given and sAssociation "trc", the default is "&Install trc".
        write(QStringLiteral("\\shell\\add"), orDefault(sInstallMenuText, QStringLiteral("&Install ") + sAssociation));
        write(QStringLiteral("\\shell\\add\\command"), command("/a "));
    }
    if (bSupportNew) {
        write(QStringLiteral("\\shell\\new"), orDefault(sNewMenuText, QStringLiteral("&New")));
        write(QStringLiteral("\\shell\\new\\command"), command("/n "));
    }
    if (lDefaultIconIndex >= 0)
        write(QStringLiteral("\\DefaultIcon"), path + QLatin1Char(',') + QString::number(lDefaultIconIndex));
}

void cRegistry::record(qint32 number, const QString& description)
{
    // Only one error is kept; each record replaces the last.
    m_recordedError.emplace(number, errorSource(), description);
}

void cRegistry::CreateAdditionalEXEAssociations(const QString& sClassName, const QList<TaggedValue>& vItems)
{
    m_recordedError.reset();
    // For example, six items make two verbs, while 0, 4 or 5 items record ErrAssociationItems and
    // write nothing.
    if (vItems.isEmpty() || vItems.size() % 3 != 0) {
        record(ErrAssociationItems, QStringLiteral("Invalid parameter list passed to CreateAdditionalEXEAssociations"
                                                   " - expected Name/Text/Command"));
        return;
    }
    // Only the classes root is checked for the class; the local machine copy is not.
    if (!reg::keyExists(quint32(HKEY_CLASSES_ROOT), sClassName)) {
        record(ErrAssociationClass,
               QStringLiteral("Error - attempt to create additional associations before class defined."));
        return;
    }
    m_valueType = REG_SZ;
    m_valueKey.clear();
    // Every step goes on after an error; the errors are only recorded.
    const auto write = [&](const QString& section, const TaggedValue& value) {
        try {
            m_sectionKey = section;
            SetClassDefaultValue(TaggedText::toText(value));
        } catch (const platform::AppError& e) {
            // A later failure overwrites an earlier one, so only the last error remains.
            m_recordedError = e;
        }
    };
    for (qsizetype i = 0; i + 2 < vItems.size(); i += 3) {
        // For example, class "Trace.File" and verb "edit" give the key "Trace.File\shell\edit",
        // which holds the menu text, and its "\command" subkey, which holds the command.
        const QString verbKey = sClassName + QStringLiteral("\\shell\\") + TaggedText::toText(vItems[i]);
        write(verbKey, vItems[i + 1]);
        write(verbKey + QStringLiteral("\\command"), vItems[i + 2]);
    }
}
