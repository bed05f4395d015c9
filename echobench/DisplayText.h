#pragma once
// Wire bytes as the windows show them: a Windows-1252 decoded copy. The bytes
// themselves are what is sent and tested; this text is for display only.
#include <QByteArray>
#include <QString>

namespace echobench {

QString DisplayText(const QByteArray& bytes);

}  // namespace echobench
