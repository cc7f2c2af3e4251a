#pragma once

#include <sys/types.h>

// Whom the files and folders an install makes are given to (an install run by root for a user).
struct FileOwner {
    uid_t user;
    gid_t group;
};
