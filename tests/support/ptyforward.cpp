/*
 * Passes every input chunk to the far pair's master and, polled every kPollMs, returns what the
 * far program wrote.
 */
#include "tests/support/ptyforward.h"

#include "tests/support/ptypair.h"

namespace testsupport {

Reply PtyForward::onInput(const QByteArray& bytes, qint32 /*lineBaud*/)
{
    m_far.write(bytes);
    return {};
}

Reply PtyForward::onTimer()
{
    m_nextRead = peerNowMs() + kPollMs;
    const QByteArray got = m_far.readAvailable();
    if (got.isEmpty())
        return {};
    return {{0, got}};
}

}  // namespace testsupport
