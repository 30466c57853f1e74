#pragma once
// Permission cases meet the permissions a player meets, also when the tests run as root, who
// passes every permission check. Meant for the child of a death test: what they change lasts for
// the rest of the process.

#include <grp.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// The user that owns nothing: the player of the permission cases.
constexpr uid_t ofNobody = 65534;

// Drops root's override of file permissions: from then on the process obeys them like any other
// user's, as the owner of what root made. Does nothing for other users.
inline void ofDropPermissionOverride() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    ::syscall(SYS_capget, &header, data);
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_CHOWN})
        data[cap / 32].effective &= ~(1u << (cap % 32));
    ::syscall(SYS_capset, &header, data);
}

// Becomes another user and group, with no other groups and no privilege left. Root only; false
// when it did not work.
inline bool ofBecomeUser(uid_t uid, gid_t gid) {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(gid, gid, gid) == 0 && ::setresuid(uid, uid, uid) == 0;
}
