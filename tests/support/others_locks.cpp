/*
 * Takes file locks in a child process running as another user, for tests of how the program meets
 * somebody else's locks.
 */
#include "support/others_locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "support/other_user.h"

namespace kovalt::test {

OthersLock::OthersLock(const std::string& path, Locks locks, int which)
    : holder_({}, [path, locks, which] {
          if (!become_another_user(which)) _exit(3);
          const int file = open(path.c_str(), locks.writing ? O_RDWR : O_RDONLY);
          struct flock lock {};
          // l_start and l_len stay zero, so the byte lock reaches from the start past any later
          // end of the file. Both kinds fail at once when contended.
          lock.l_type = locks.writing ? F_WRLCK : F_RDLCK;
          lock.l_whence = SEEK_SET;
          if (file < 0 || (locks.whole_file != 0 && flock(file, locks.whole_file | LOCK_NB) != 0) ||
              (locks.bytes != 0 && fcntl(file, locks.bytes, &lock) != 0))
              _exit(4);
          hold_here();
      }) {}

OthersLock::OthersLock(const std::string& path, bool whole_file, int which)
    : OthersLock(path, whole_file ? Locks{.whole_file = LOCK_SH} : Locks{.bytes = F_SETLK}, which) {}

}  // namespace kovalt::test
