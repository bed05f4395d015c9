#pragma once
// Lets tests put tagged values into data tables and compare them with
// readable failure messages: describe() names the type and the value
// ("double:2.8", "text:' 1'", "bytes:00ff10").
#include "platform/runtime/TaggedValue.h"

#include <QMetaType>
#include <QString>

Q_DECLARE_METATYPE(TaggedValue)

namespace testsupport {

QString describe(const TaggedValue& v);

}  // namespace testsupport
