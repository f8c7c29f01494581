#pragma once

#include <functional>
#include <string>

// Runs `body` under the file permissions of an ordinary user and returns
// its result text. Root ignores permissions, so as root the body runs in a
// child process as "nobody" and its text comes back through a pipe (with
// " (child failed)" added when the child did not end well); the body must
// then do nothing but plain work on files and memory.
std::string AsOrdinaryUser(const std::function<std::string()>& body);
