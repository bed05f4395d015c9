#include "tests/support/tracedatfixture.h"

#include "echobench/TraceDat.h"

#include <QRandomGenerator>

namespace testsupport {

TraceDatFixture makeTraceDatFixture()
{
    QRandomGenerator rng(20261214u);
    TraceDatFixture f;
    for (int i = 0; i < echobench::TraceDat::kTracePoints; ++i)
        f.levels.append(rng.bounded(-100000, -50000 + 1));
    f.levels[0] = -99827;  // FE 7A 0D: a CR inside a word
    f.levels[1] = -65536;  // 00 00 FF FF: NUL bytes inside a word
    for (qint32& level : f.levels) {
        while (echobench::TraceDat::EncodeTraceBlock({level}).contains(';'))
            level = rng.bounded(-100000, -50000 + 1);
    }
    f.block = echobench::TraceDat::EncodeTraceBlock(f.levels, '\0');
    return f;
}

}  // namespace testsupport
