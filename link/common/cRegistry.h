#pragma once
// One place in the registry: a root (ClassKey), a key path below it
// (SectionKey, names joined by "\") and a value name (ValueKey; "" is the
// key's default value). Reads return the value by its stored type; writes use
// the chosen ValueType. Create one per use, set the places, call, release.
//
// Failures of CreateKey, DeleteKey, DeleteValue, the Value write and
// EnumerateSections are raised as platform::AppError with the numbers below
// and the source "<program file base name>.cRegistry"; a failed read is no
// error (Value gives Default, KeyExists false, the enumerations true with
// what they found). GUI thread only.
#include "platform/apperror.h"
#include "platform/runtime/TaggedValue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class cRegistry {
public:
    // Root handles, shown signed in error texts (-2147483646 for local machine).
    static constexpr qint32 HKEY_CLASSES_ROOT = qint32(0x80000000u);
    static constexpr qint32 HKEY_LOCAL_MACHINE = qint32(0x80000002u);

    // Registry data types.
    static constexpr qint32 REG_NONE = 0;
    static constexpr qint32 REG_SZ = 1;
    static constexpr qint32 REG_EXPAND_SZ = 2;
    static constexpr qint32 REG_BINARY = 3;
    static constexpr qint32 REG_DWORD = 4;
    static constexpr qint32 REG_DWORD_BIG_ENDIAN = 5;
    static constexpr qint32 REG_LINK = 6;
    static constexpr qint32 REG_MULTI_SZ = 7;

    // Error numbers.
    static constexpr qint32 ErrRegistry = 26001;
    static constexpr qint32 ErrSetValue = qint32(0x800469A9u);  // -2147194455
    static constexpr qint32 ErrEnumerateSections = qint32(0x800469AAu);  // -2147194454
    static constexpr qint32 ErrAssociationItems = qint32(0x800469ACu);  // -2147194452
    static constexpr qint32 ErrAssociationClass = qint32(0x800469ADu);  // -2147194451

    bool KeyExists() const;
    bool CreateKey();
    bool DeleteKey();
    bool DeleteValue();

    // Read: types 1 and 7 as text (a list keeps the NULs between its items and
    // drops the final one), 2 as text with %NAME% references expanded, 4 as a
    // 32-bit integer, 5 likewise from its big-endian bytes, every other type
    // as the stored bytes. Sets ValueType to the type found; a missing key or
    // value gives Default and changes nothing.
    TaggedValue Value();
    // Write by ValueType: 1 or 2 a text (stored as type 2 only when it holds a
    // "%NAME%"-like reference), 3 a byte array, 4 or 5 a 16/32-bit integer,
    // stored as type 4 in little-endian order.
    void setValue(const TaggedValue& vValue);

    // Names in the store's order, sKeyNames[0 .. iKeyCount-1]. Always true.
    bool EnumerateValues(QStringList& sKeyNames, qint32& iKeyCount) const;
    bool EnumerateSections(QStringList& sSect, qint32& iSectCount) const;

    // Registers a file type: ".ext" -> class, class -> description, and the
    // open (and optionally print, install, new) verbs and the icon, each under
    // the classes root and under SOFTWARE\Classes of the local machine. Only
    // keys are written; no desktop integration follows from them.
    void CreateEXEAssociation(const QString& sExePath, const QString& sClassName, const QString& sClassDescription,
                              const QString& sAssociation, const QString& sOpenMenuText = QString(),
                              bool bSupportPrint = false, const QString& sPrintMenuText = QString(),
                              bool bSupportNew = false, const QString& sNewMenuText = QString(),
                              bool bSupportInstall = false, const QString& sInstallMenuText = QString(),
                              qint32 lDefaultIconIndex = -1);
    // Items are triples: verb name, menu text, command. Raises nothing: a bad
    // item count or a missing class key is only recorded (see recordedError).
    void CreateAdditionalEXEAssociations(const QString& sClassName, const QList<TaggedValue>& vItems);
    // The last error CreateAdditionalEXEAssociations recorded, if any.
    const std::optional<platform::AppError>& recordedError() const { return m_recordedError; }

    qint32 ValueType() const { return m_valueType; }
    void setValueType(qint32 eValueType) { m_valueType = eValueType; }
    qint32 ClassKey() const { return m_classKey; }
    void setClassKey(qint32 eKey) { m_classKey = eKey; }
    QString SectionKey() const { return m_sectionKey; }
    void setSectionKey(const QString& sSectionKey) { m_sectionKey = sSectionKey; }
    QString ValueKey() const { return m_valueKey; }
    void setValueKey(const QString& sValueKey) { m_valueKey = sValueKey; }
    TaggedValue Default() const { return m_default; }
    void setDefault(const TaggedValue& vDefault) { m_default = vDefault; }

    // "<program file base name>.cRegistry".
    static QString errorSource();

private:
    void SetClassDefaultValue(const QString& sValue);
    static qint32 SwapByteOrder(qint32 lValue);
    static QString ExpandEnvironmentText(const QString& sText);

    [[noreturn]] static void raise(qint32 number, const QString& description);
    QString placeText() const;
    QString valueDescription(const TaggedValue& vValue) const;
    void record(qint32 number, const QString& description);

    qint32 m_classKey = 0;
    QString m_sectionKey;
    QString m_valueKey;
    qint32 m_valueType = 0;
    TaggedValue m_default;
    std::optional<platform::AppError> m_recordedError;
};
