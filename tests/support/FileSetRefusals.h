#pragma once

#include <errno.h>
#include <stdio.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/FileSet.h"

// Takes the place of the calls on names of every file set (CFileSet) while
// it lives: each refuses what the test names, by file name, and the rest go
// to the system.
class FileSetRefusals
{
public:
    FileSetRefusals()
    {
        CFileSet::Calls calls;
        calls.link = [this](const char* from, const char* to) {
            if (noLinks)
            {
                errno = EPERM;
                return -1;
            }
            return ::link(from, to);
        };
        calls.rename = [this](const char* from, const char* to) {
            const std::string source = Name(from), target = Name(to);
            if ((source == "." + target + "~" && cannotTakeName.count(target)) ||
                (source == "." + target + "~1" && cannotGetBack.count(target)))
            {
                errno = EIO;
                return -1;
            }
            return ::rename(from, to);
        };
        calls.unlink = [this](const char* path) {
            if (cannotDelete.count(Name(path)))
            {
                errno = EACCES;
                return -1;
            }
            return ::unlink(path);
        };
        CFileSet::SetCalls(&calls);
    }
    ~FileSetRefusals() { CFileSet::SetCalls(nullptr); }
    FileSetRefusals(const FileSetRefusals&) = delete;
    FileSetRefusals& operator=(const FileSetRefusals&) = delete;

    // No second link can be made (a memory stick, a colleague's file in a
    // shared folder).
    bool noLinks = false;
    // The new files that cannot take these names.
    std::set<std::string> cannotTakeName;
    // The earlier files of these names that, once kept aside under their
    // first hidden name (".<name>~1"), cannot get their names back.
    std::set<std::string> cannotGetBack;
    // The files of these names cannot be deleted.
    std::set<std::string> cannotDelete;

private:
    static std::string Name(const char* path) { return std::filesystem::path(path).filename().string(); }
};
