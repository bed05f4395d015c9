#include "echobench/DisplayText.h"

#include "link/common/TextCodec1252.h"

namespace echobench {

QString DisplayText(const QByteArray& bytes) { return TextCodec1252::decode(bytes); }

}  // namespace echobench
