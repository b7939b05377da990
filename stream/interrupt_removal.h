// Temporary names that a signal does not leave behind.
//
// SIGINT (Ctrl-C), SIGTERM, SIGHUP, SIGQUIT, SIGPIPE (the reader of a pipe went away), SIGXCPU
// and SIGXFSZ (limits of time and of file size) end a program by default, in the middle of
// whatever it writes. While a name is held here, such a signal first removes it, then ends
// the process as the signal would have (the same status, as the shell sees it, and a core
// where SIGQUIT makes one). A signal that the process ignores (nohup) or handles itself stays
// so; a program that ignores SIGPIPE learns of a closed pipe from its failing write instead.
//
// A name is held before it exists: make() enters it in the table, then runs the call that
// creates it with these signals held back in the calling thread, and marks it made when that
// call returns. A signal that came meanwhile is taken only then, so no moment exists at which
// the name is there and the table does not know it. drop() takes the name away (a rename, a
// removal) the same way. The handler removes only names marked made, and only in the process
// that made them: the child of a fork() that is ended by a signal leaves its parent's files
// alone.
//
// The handler is safe to run at any moment: it reads a fixed table of names and calls
// getpid() and unlink() alone. The table holds the files of a full batch
// (RsReplacingFileBatch) and a few more that a run writes on its own beside them; a name
// longer than a path the system takes, or beyond the table, is made all the same but not
// held. On Windows, where Ctrl-C runs its handler on a thread of its own and an open file
// cannot be removed, temporary files are marked for deletion instead
// (fileSystem::createTemporary()), and nothing is held here.
#pragma once

#include <functional>

class InterruptRemoval {
  public:
    InterruptRemoval() = default;
    InterruptRemoval(const InterruptRemoval&) = delete;
    InterruptRemoval& operator=(const InterruptRemoval&) = delete;
    // The name is no longer removed (it is in place, or gone).
    ~InterruptRemoval() { forget(); }

    // Runs `create`, which makes `path` and returns whether it did, with the name held first;
    // returns what `create` returned, with errno as it left it. The name is held from then
    // on when it was made.
    bool make(const char* path, const std::function<bool()>& create);
    // Runs `takeAway`, which renames or removes the name held, and forgets the name when it
    // returns true; returns what it returned, with errno as it left it.
    bool drop(const std::function<bool()>& takeAway);
    // Forgets the name held, which is no longer ours to remove.
    void forget();

    // Runs `start`, which starts threads, with these signals held back, so that the threads
    // it starts hold them back for good (a thread begins with its creator's mask). A signal
    // is then taken by a thread that makes names only through make(), never by a helper
    // thread while make() runs in another: that would end the process before the name being
    // made is marked made, and leave it behind.
    static void startThreads(const std::function<void()>& start);

  private:
    int slot = -1;  // in the table, or -1 when no name is held
};
