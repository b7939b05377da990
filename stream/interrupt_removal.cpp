#include "stream/interrupt_removal.h"

#include <cstring>

#ifndef _WIN32

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace {

constexpr int kSlots = 8;

struct Slot {
    volatile sig_atomic_t used = 0;
    char path[PATH_MAX];
};

Slot slots[kSlots];

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removePendingFiles(int signal) {
    for (Slot& slot : slots) {
        if (slot.used != 0) {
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
        sigemptyset(&removing.sa_mask);
        for (int other : kSignals) {
            sigaddset(&removing.sa_mask, other);
        }
        removing.sa_flags = SA_RESETHAND;
        sigaction(signal, &removing, nullptr);
    }
}

}  // namespace

InterruptRemoval::InterruptRemoval(const char* path) : slot(-1) {
    if (std::strlen(path) >= PATH_MAX) {
        return;
    }
    installHandler();
    for (int i = 0; i < kSlots; ++i) {
        if (slots[i].used == 0) {
            std::strcpy(slots[i].path, path);
            // The name is whole before the handler may read it.
            std::atomic_signal_fence(std::memory_order_seq_cst);
            slots[i].used = 1;
            slot = i;
            return;
        }
    }
}

InterruptRemoval::~InterruptRemoval() {
    if (slot >= 0) {
        slots[slot].used = 0;
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
}

#else

InterruptRemoval::InterruptRemoval(const char* /*path*/) : slot(-1) {}

InterruptRemoval::~InterruptRemoval() = default;

#endif
