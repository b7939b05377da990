// Temporary files that an interrupt does not leave behind.
//
// SIGINT (Ctrl-C), SIGTERM and SIGHUP end a program by default, in the middle of whatever
// it writes. While an InterruptRemoval lives, such a signal first removes its file, then
// ends the process as the signal would have (the same status, as the shell sees it). A signal
// that the process ignores (nohup) or handles itself stays so.
//
// The handler is safe to run at any moment: it reads a fixed table of names, set before a
// name counts, and calls unlink() alone. Names longer than a path the system takes, and
// more than a few at once, are not held (they are never needed: a program writes one file
// at a time). On Windows, where Ctrl-C runs its handler on a thread of its own and an open
// file cannot be removed, there is none.
#pragma once

class InterruptRemoval {
  public:
    explicit InterruptRemoval(const char* path);
    InterruptRemoval(const InterruptRemoval&) = delete;
    InterruptRemoval& operator=(const InterruptRemoval&) = delete;
    // The file is no longer removed (it has its name, or is gone).
    ~InterruptRemoval();

  private:
    int slot;  // in the table, or -1 when the name is not held
};
