#pragma once

#include <cstddef>
#include <functional>

#include <wx/string.h>

// Reads one reply of the print server's command channel: a little-endian
// int32 byte count, 1 to 1023, and that many bytes of base64 text.
//
// read fills up to the count of bytes asked for and gives how many it got;
// fewer means the stream ended or went silent. text becomes the decoded
// reply, empty when there is none (also for base64 that is not well formed).
// False when the reply breaks the format (a count outside 1 to 1023, fewer
// bytes than counted): what follows on the stream is then out of step.
bool ReadServerReply(const std::function<size_t(void* bytes, size_t size)>& read, wxString& text);
