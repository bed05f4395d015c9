#pragma once
// Windows-1252 encoding for the text files the services write (log, debug
// file, redirect page). Characters without a Windows-1252 code become "?".
#include <QByteArray>
#include <QString>

namespace Cp1252 {

QByteArray Encode(const QString& text);

}  // namespace Cp1252
