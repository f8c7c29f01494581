#pragma once

#include <string>

#include <wx/string.h>

#include "platform/PlatformExport.h"

// Replaces a file so that it is at every moment either the old file or the
// new one, whole: the bytes are written beside it, flushed and renamed over
// it. A failure leaves the old file as it was, and errno says why.
class PLATFORM_API CSafeFile
{
public:
    // The path in UTF-8, as the suite's paths are.
    static bool Replace(const std::string& path, const std::string& bytes);
    static bool Replace(const wxString& path, const void* data, size_t size);
    // Writes the bytes into a new hidden file beside the target, flushed to
    // the disk and with the permissions of the file it is to replace: its
    // path, or empty (errno saying why, no file left) when that fails.
    static std::string WriteBeside(const std::string& target, const char* data, size_t size);
    // The folder part of a path ("." without one).
    static std::string FolderOf(const std::string& path);
};
