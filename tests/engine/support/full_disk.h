#pragma once

#include <csignal>

#include <sys/resource.h>

/// While this lives, the system really refuses every write of this process past an offset of any file, even to root.
/// Check your expectations after it has gone: the test's own output may be a file too.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytesPerFile = 0) : formerHandler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &formerLimit);
        const rlimit limit = {bytesPerFile, formerLimit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }

    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &formerLimit);
        std::signal(SIGXFSZ, formerHandler);
    }

private:
    sighandler_t formerHandler;
    rlimit formerLimit{};
};
