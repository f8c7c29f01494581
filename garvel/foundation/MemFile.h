#pragma once

#include <cstdint>

#include <wx/string.h>

#include "garvel/GarvelExport.h"

// Written before a field that a record gained after its layout was first
// published; a reader that finds another value steps back and takes 0.
constexpr int32_t OPTIONAL_FIELD_MARKER = 0x38C907A5;

// The growable little-endian binary stream through which every persistent
// object of the model saves and loads itself, field by field.
//
// Values are stored without gaps: 1-byte bool and char, 2-byte short, 4-byte
// int and float, 8-byte double; strings as an int32 byte count and their
// GB18030 bytes, all of them: a zero character inside a text is stored too,
// so a text reads back exactly as it was written. Only fixed-width integers
// can be written: `long` is 8 bytes here but 4 bytes in every file, so its
// overloads are deleted.
//
// A write that fails (out of memory, a negative or overflowing size) marks the
// stream as failed until Destroy or Attach. A writer checks Failed() once at
// the end instead of testing every write.
class GARVEL_API CMemFile
{
public:
    static constexpr int GrowStep = 102400;

    CMemFile() = default;
    virtual ~CMemFile();
    // No part of the model copies a stream; a copy would own the buffer twice.
    CMemFile(const CMemFile&) = delete;
    CMemFile& operator=(const CMemFile&) = delete;

    void Destroy();
    // Adopts a buffer from malloc of the given size; the stream frees it.
    void Attach(char* data, int size);
    // Hands the buffer (trimmed to the length) to the caller, who frees it
    // with free(); the stream is left empty.
    char* Detach();

    char* GetData() const { return m_data; }
    int GetLength() const { return m_length; }
    int GetPos() const { return m_pos; }
    int GetCapacity() const { return m_capacity; }
    bool IsEOF() const { return m_pos >= m_length; }
    bool Failed() const { return m_failed; }

    bool Read(bool& v);
    bool Read(char& v);
    bool Read(unsigned char& v);
    bool Read(int16_t& v);
    bool Read(uint16_t& v);
    bool Read(int32_t& v);
    bool Read(uint32_t& v);
    bool Read(float& v);
    bool Read(double& v);
    bool Read(wxString& v);
    // n in: bytes wanted; out: bytes copied.
    bool Read(void* dst, int& n);
    bool Read(long&) = delete;
    bool Read(unsigned long&) = delete;
    bool Read(long long&) = delete;
    bool Read(unsigned long long&) = delete;

    bool Write(bool v);
    bool Write(char v);
    bool Write(unsigned char v);
    bool Write(int16_t v);
    bool Write(uint16_t v);
    bool Write(int32_t v);
    bool Write(uint32_t v);
    bool Write(float v);
    bool Write(double v);
    bool Write(const wxString& v);
    bool Write(const char* v) = delete; // say wxString or raw block
    bool Write(const void* src, int n);
    bool Write(long) = delete;
    bool Write(unsigned long) = delete;
    bool Write(long long) = delete;
    bool Write(unsigned long long) = delete;

    void SeekToBegin() { m_pos = 0; }
    void SeekToEnd() { m_pos = m_length; }
    bool SeekFromBegin(int offset);
    bool SeekFromEnd(int offset);
    bool SeekFromCurrent(int offset);

    // Reads an optional field: true when the marker stood here (the caller
    // then reads the field); otherwise the four bytes are handed back.
    bool ReadOptionalMarker();
    // Reads a text tag (with its terminating zero): true on a match; otherwise
    // steps back by what it read.
    bool ReadTag(const char* tag);
    // Writes a text tag with its terminating zero.
    bool WriteTag(const char* tag);

protected:
    bool Realloc(int64_t needed);
    bool Append(int64_t extra);

private:
    template <typename T> bool ReadScalar(T& v);
    template <typename T> bool WriteScalar(T v);
    bool WriteBytes(const void* src, int64_t n);
    void Fail();
    void SeekTo(int64_t pos);

    char* m_data = nullptr;
    int m_capacity = 0;
    // What the buffer holds, at least the capacity.
    int m_reserved = 0;
    int m_length = 0;
    int m_pos = 0;
    bool m_failed = false;
};
