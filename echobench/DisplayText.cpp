/*
 * Decodes wire bytes as code page 1252, for display only.
 */
#include "echobench/DisplayText.h"

#include "platform/runtime/TextCodec1252.h"

namespace echobench {

QString DisplayText(const QByteArray& bytes) { return TextCodec1252::decode(bytes); }

}  // namespace echobench
