#include "echobench/DisplayText.h"

#include <QStringDecoder>

namespace echobench {

QString DisplayText(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

}  // namespace echobench
