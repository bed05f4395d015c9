// Reads the line rate with the kernel's own termios2, which also carries
// rates outside the classic table; kept apart because its header clashes
// with <termios.h>.
#include "tests/support/ptypair.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace testsupport {

qint32 PtyPair::lineBaudOf(int fd)
{
    struct termios2 tio {};
    if (::ioctl(fd, TCGETS2, &tio) != 0)
        return 0;
    return static_cast<qint32>(tio.c_ospeed);
}

}  // namespace testsupport
