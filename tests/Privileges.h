// Tests of files that must fail to be written need their permissions to count, which they do not
// for the superuser.
#pragma once

#include <functional>
#include <sys/types.h>
#include <unistd.h>

// Runs work without the superuser's rights when the tests run as root, so that permissions count;
// false when that is not possible here.
inline bool WithoutPrivileges(const std::function<void()>& work)
{
    if (geteuid() != 0) {
        work();
        return true;
    }
    constexpr uid_t Nobody = 65534;
    if (setegid(Nobody) != 0)
        return false;
    if (seteuid(Nobody) != 0) {
        (void)setegid(0);
        return false;
    }
    work();
    return seteuid(0) == 0 && setegid(0) == 0;
}
