#pragma once

#include <string>

#include <wx/string.h>

#include "platform/PlatformExport.h"

// Replaces a file so that it is at every moment either the old file or the
// new one, whole: the bytes are written into a hidden file beside it
// (CStagedFile), brought to the disk and renamed over it. A failure leaves
// the old file as it was and no hidden file; errno says why, and
// CStagedFile::WhyNoHidden says it in the user's words.
class PLATFORM_API CSafeFile
{
public:
    // The path in UTF-8, as the suite's paths are.
    static bool Replace(const std::string& path, const std::string& bytes);
    static bool Replace(const wxString& path, const void* data, size_t size);
    // The folder part of a path ("." without one).
    static std::string FolderOf(const std::string& path);
};
