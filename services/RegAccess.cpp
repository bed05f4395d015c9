#include "services/RegAccess.h"

#include "platform/registrystore.h"
#include "platform/runtime/VbRuntime.h"

#include <QtEndian>

namespace RegAccess {
namespace {

constexpr qint32 kSuccess = 0;
constexpr qint32 kNotFound = 2;
constexpr qint32 kAccessDenied = 5;
constexpr qint32 kInvalidData = 13;

qint32& lastResult()
{
    static qint32 code = kSuccess;
    return code;
}

QString textOf(const QByteArray& data)
{
    // The store keeps the bytes as written: a text without its NUL is still
    // the whole text.
    QString out;
    for (qsizetype p = 0; p + 2 <= data.size(); p += 2) {
        const char16_t c = qFromLittleEndian<quint16>(data.constData() + p);
        if (c == 0)
            break;
        out += QChar(c);
    }
    return out;
}

std::optional<double> numberOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort: return value.toDouble();
    default: break;
    }
    const QString text = value.toString();
    if (!vb::IsLocaleNumber(text))
        return std::nullopt;
    // Overflowing a double is still a number: the range check refuses it.
    return vb::LocaleToDouble(text).value_or(qInf());
}

}  // namespace

QVariant RegReadValue(quint32 root, const QString& subKey, const QString& name)
{
    namespace reg = platform::registry;
    if (!reg::keyExists(root, subKey)) {
        lastResult() = kNotFound;
        return QString();
    }
    QVariant result = QString();
    const auto value = reg::queryValue(root, subKey, name);
    lastResult() = value ? kSuccess : kNotFound;
    if (value && value->type == reg::REG_SZ) {
        result = textOf(value->data);
    } else if (value && value->type == reg::REG_DWORD) {
        if (value->data.size() >= 4)
            result = qFromLittleEndian<qint32>(value->data.constData());
        else
            lastResult() = kInvalidData;
    }
    // Closing the key succeeds.
    lastResult() = kSuccess;
    return result;
}

void RegWriteValue(quint32 root, const QString& subKey, const QString& name, const QVariant& value)
{
    namespace reg = platform::registry;
    quint32 type = reg::REG_SZ;
    QByteArray data;
    if (const auto number = numberOf(value)) {
        const auto rounded = vb::ToInt32(*number);
        if (!rounded) {
            // Rounding a number outside the 32-bit range would overflow.
            lastResult() = kInvalidData;
            return;
        }
        type = reg::REG_DWORD;
        data.resize(4);
        qToLittleEndian<qint32>(*rounded, data.data());
    } else {
        data = reg::textData(vb::Trim(value.toString()));
    }
    if (!reg::createKey(root, subKey)) {
        lastResult() = kAccessDenied;
        return;
    }
    lastResult() = reg::setValue(root, subKey, name, type, data) ? kSuccess : kAccessDenied;
    // The code of the key's close follows the set's, as every step's does.
    lastResult() = kSuccess;
}

qint32 LastRegResult() { return lastResult(); }

}  // namespace RegAccess
