#include "stream/interrupt_removal.h"

#include <cerrno>
#include <cstring>

#include "stream/replacing_file_batch.h"

#ifndef _WIN32

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace {

// Untouched slots cost no memory: the table is in zero pages until a name is written.
constexpr int kSlots = static_cast<int>(RsReplacingFileBatch::kMostFiles) + 16;

enum SlotState : sig_atomic_t { kFree = 0, kMaking = 1, kMade = 2 };

struct Slot {
    volatile sig_atomic_t state = kFree;
    volatile pid_t owner = 0;  // the process that made the name
    char path[PATH_MAX];
};

Slot slots[kSlots];

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXCPU, SIGXFSZ};

sigset_t handledSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

extern "C" void removePendingFiles(int signal) {
    const pid_t self = getpid();
    for (Slot& slot : slots) {
        if (slot.state == kMade && slot.owner == self) {
            unlink(slot.path);
        }
    }
    // The handler was installed with SA_RESETHAND: the signal now has its default action,
    // and ends the process as soon as the handler returns.
    raise(signal);
}

// Installs the handler, once, for each signal that still has its default action.
void installHandler() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    for (int signal : kSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction removing {};
        removing.sa_handler = removePendingFiles;
        removing.sa_mask = handledSignals();
        removing.sa_flags = SA_RESETHAND;
        sigaction(signal, &removing, nullptr);
    }
}

// The handled signals wait while it lives, in this thread; errno is kept across its end, and
// a signal that came meanwhile is taken there.
class HeldSignals {
  public:
    HeldSignals() {
        const sigset_t held = handledSignals();
        pthread_sigmask(SIG_BLOCK, &held, &before);
    }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
    ~HeldSignals() {
        const int error = errno;
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        errno = error;
    }

  private:
    sigset_t before;
};

}  // namespace

bool InterruptRemoval::make(const char* path, const std::function<bool()>& create) {
    forget();
    installHandler();
    HeldSignals held;
    if (std::strlen(path) < PATH_MAX) {
        for (int i = 0; i < kSlots && slot < 0; ++i) {
            if (slots[i].state == kFree) {
                std::strcpy(slots[i].path, path);
                slots[i].owner = getpid();
                // The name is whole before the handler may read it.
                std::atomic_signal_fence(std::memory_order_seq_cst);
                slots[i].state = kMaking;
                slot = i;
            }
        }
    }
    const bool made = create();
    if (slot >= 0) {
        const int error = errno;
        if (made) {
            slots[slot].state = kMade;
        } else {
            forget();
        }
        errno = error;
    }
    return made;
}

bool InterruptRemoval::drop(const std::function<bool()>& takeAway) {
    HeldSignals held;
    const bool gone = takeAway();
    if (gone) {
        const int error = errno;
        forget();
        errno = error;
    }
    return gone;
}

void InterruptRemoval::startThreads(const std::function<void()>& start) {
    HeldSignals held;
    start();
}

void InterruptRemoval::forget() {
    if (slot >= 0) {
        slots[slot].state = kFree;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        slot = -1;
    }
}

#else

bool InterruptRemoval::make(const char* /*path*/, const std::function<bool()>& create) {
    return create();
}

bool InterruptRemoval::drop(const std::function<bool()>& takeAway) {
    return takeAway();
}

void InterruptRemoval::forget() {}

void InterruptRemoval::startThreads(const std::function<void()>& start) {
    start();
}

#endif
