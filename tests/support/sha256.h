// The SHA-256 of bytes in hex, as sha256sum prints it, for the tests that pin whole files.
#pragma once

#include <string>

#include "tests/support/test_support.h"

std::string sha256(const Bytes& bytes);
