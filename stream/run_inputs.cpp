#include "stream/run_inputs.h"

#include "stream/file_system.h"

RsRunInputs::Held& RsRunInputs::held() {
    static Held identities;
    return identities;
}

RsRunInputs::RsRunInputs() = default;

RsRunInputs::~RsRunInputs() {
    for (const Held::iterator& identity : own) {
        held().erase(identity);
    }
}

void RsRunInputs::add(const char* path) {
    fileSystem::FileIdentity identity;
    if (fileSystem::identity(path, true, identity)) {
        own.push_back(held().emplace(identity.device, identity.file));
    }
}

bool RsRunInputs::holds(const char* path) {
    fileSystem::FileIdentity identity;
    return !held().empty() && fileSystem::identity(path, false, identity) &&
           held().count({identity.device, identity.file}) != 0;
}
