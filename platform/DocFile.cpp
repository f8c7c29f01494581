/*
 * Reads and writes compound files through libgsf. A read parses the file on disk and hands out
 * streams found by name. A write builds the whole file in a memory output and passes its bytes to
 * CSafeFile::Replace only at Close. CDocStream owns one libgsf input or output reference. CDocFile
 * tracks the writing streams not yet closed, so that Close can finish them, and any failed write
 * makes Close fail.
 */
#include "platform/DocFile.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include <sys/stat.h>

#include <mutex>

#include "platform/SafeFile.h"

// A stream of an open compound file: what OpenStream and CreateStream hand
// out, for reading or for writing.
class CDocStream
{
public:
    explicit CDocStream(GsfInput* input) : m_input(input) {}
    explicit CDocStream(GsfOutput* output) : m_output(output) {}
    // An output still open is closed before its reference is dropped; one that Close already
    // finished is left alone.
    ~CDocStream()
    {
        if (m_input)
            g_object_unref(m_input);
        if (m_output)
        {
            if (!gsf_output_is_closed(m_output))
                gsf_output_close(m_output);
            g_object_unref(m_output);
        }
    }
    CDocStream(const CDocStream&) = delete;
    CDocStream& operator=(const CDocStream&) = delete;

    GsfInput* Input() const { return m_input; }
    GsfOutput* Output() const { return m_output; }

private:
    GsfInput* m_input = nullptr;
    GsfOutput* m_output = nullptr;
};

namespace {
void InitGsf()
{
    static std::once_flag once;
    // call_once runs the setup and installs the silencing handlers only once, even when files are
    // opened from several threads.
    std::call_once(once, [] {
        gsf_init();
        // A damaged file is answered by the reader's result; the library's
        // own complaints about it are not for the user's terminal.
        for (const char* domain : {"libgsf", "libgsf:msole"})
            g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
                              [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
    });
}

// A stream (not a storage) of the root, by name.
GsfInput* FindStream(GsfInfile* root, const char* name)
{
    GsfInput* found = gsf_infile_child_by_name(root, name);
    // The exact name is tried first, and only then the children scanned for one equal apart from
    // ASCII case.
    if (!found)
    {
        // The format compares names without regard to case.
        const int n = gsf_infile_num_children(root);
        for (int i = 0; i < n && !found; ++i)
        {
            const char* child = gsf_infile_name_by_index(root, i);
            if (child && g_ascii_strcasecmp(child, name) == 0)
                found = gsf_infile_child_by_index(root, i);
        }
    }
    // A child that reports a count of children, even zero, is a storage, not a stream, so it is
    // released and null returned.
    if (found && GSF_IS_INFILE(found) && gsf_infile_num_children(GSF_INFILE(found)) >= 0)
    {
        g_object_unref(found);
        return nullptr;
    }
    return found;
}
} // namespace

CDocFile::CDocFile() = default;

CDocFile::~CDocFile() = default;

bool CDocFile::Open(const char* path)
{
    if (m_root || !path || !*path)
        return false;
    InitGsf();
    GsfInput* input = gsf_input_stdio_new(path, nullptr);
    if (!input)
        return false;
    GsfInfile* root = gsf_infile_msole_new(input, nullptr);
    // The parsed root holds its own reference to the input, so this one is dropped whether or not
    // the parse succeeded.
    g_object_unref(input);
    if (!root)
        return false;
    m_root = root;
    m_path = path;
    return true;
}

bool CDocFile::Create(const char* path)
{
    if (IsOpen() || !path || !*path)
        return false;
    struct stat folder;
    // Nothing touches the disk until Close, so a missing folder is caught here rather than after
    // every stream has been written.
    if (stat(CSafeFile::FolderOf(path).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        return false;
    InitGsf();
    GsfOutput* sink = gsf_output_memory_new();
    if (!sink)
        return false;
    GsfOutfile* out = gsf_outfile_msole_new(sink);
    if (!out)
    {
        g_object_unref(sink);
        return false;
    }
    m_sink = sink;
    m_out = out;
    m_path = path;
    m_writeFailed = false;
    m_created.clear();
    return true;
}

bool CDocFile::Close()
{
    if (m_root)
    {
        g_object_unref(m_root);
        m_root = nullptr;
        return true;
    }
    if (!m_out)
        return false;
    // The compound file needs every child finished before it closes. These streams stay allocated
    // until CloseStream, which then finds them gone from m_writing and only deletes them.
    for (CDocStream* stream : m_writing)
    {
        if (!gsf_output_is_closed(stream->Output()) && !gsf_output_close(stream->Output()))
            m_writeFailed = true;
    }
    m_writing.clear();
    // The compound file is released whatever the result, so the object is free for another Open or
    // Create even after a failure.
    bool ok = gsf_output_close(GSF_OUTPUT(m_out)) && !m_writeFailed;
    g_object_unref(m_out);
    m_out = nullptr;
    if (ok)
    {
        // Closing the compound file closes the memory it was built in.
        ok = gsf_output_is_closed(m_sink) || gsf_output_close(m_sink);
        const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(m_sink));
        const gsf_off_t size = gsf_output_size(m_sink);
        // An empty image counts as failure; otherwise the whole image replaces the path in one
        // step.
        ok = ok && bytes && size > 0 &&
             CSafeFile::Replace(m_path, std::string(reinterpret_cast<const char*>(bytes), size_t(size)));
    }
    g_object_unref(m_sink);
    m_sink = nullptr;
    m_created.clear();
    return ok;
}

CDocStream* CDocFile::CreateStream(const char* name)
{
    if (!m_out || !name || !*name)
        return nullptr;
    // The format compares names without regard to case.
    std::string folded;
    for (const char* c = name; *c; ++c)
        folded += g_ascii_tolower(*c);
    // Names are compared lower-cased, so "Data" after "data" is refused. The name is erased again
    // if libgsf refuses the child, so it can be tried again.
    if (!m_created.insert(folded).second)
        return nullptr;
    GsfOutput* child = gsf_outfile_new_child(m_out, name, FALSE);
    if (!child)
    {
        m_created.erase(folded);
        return nullptr;
    }
    CDocStream* stream = new CDocStream(child);
    m_writing.insert(stream);
    return stream;
}

bool CDocFile::WriteStream(CDocStream* stream, const void* buffer, uint32_t* size)
{
    if (!stream || !buffer || !size || !stream->Output())
        return false;
    // A zero size writes nothing and succeeds. A failed write sets m_writeFailed, so the later
    // Close fails and the old file stays.
    if (*size > 0 && !gsf_output_write(stream->Output(), *size, static_cast<const guint8*>(buffer)))
    {
        m_writeFailed = true;
        return false;
    }
    return true;
}

CDocStream* CDocFile::OpenStream(const char* name)
{
    if (!m_root || !name || !*name)
        return nullptr;
    GsfInput* input = FindStream(m_root, name);
    return input ? new CDocStream(input) : nullptr;
}

bool CDocFile::CloseStream(CDocStream* stream)
{
    if (!stream)
        return false;
    // Only a stream still listed as writing is closed here; a reading stream, or one Close already
    // finished, is just deleted.
    if (m_writing.erase(stream) && !gsf_output_is_closed(stream->Output()) && !gsf_output_close(stream->Output()))
        m_writeFailed = true;
    delete stream;
    return true;
}

uint32_t CDocFile::GetStreamSize(CDocStream* stream)
{
    if (!stream)
        return 0;
    const gsf_off_t size = stream->Input() ? gsf_input_size(stream->Input()) : gsf_output_size(stream->Output());
    // A size of 4 GiB or more keeps only its low 32 bits; a negative size gives 0.
    return size > 0 ? uint32_t(uint64_t(size) & 0xFFFFFFFFu) : 0;
}

bool CDocFile::ReadStream(CDocStream* stream, void* buffer, uint32_t* size)
{
    if (!stream || !size || !stream->Input())
        return false;
    GsfInput* input = stream->Input();
    const gsf_off_t total = gsf_input_size(input);
    if (total < 0 || uint64_t(total) > 0xFFFFFFFFu)
        return false;
    if (!buffer)
    {
        *size = uint32_t(total);
        return true;
    }
    // The buffer must hold the whole stream even when part of it was read before. For example, a
    // 100-byte stream at position 40 needs a *size of at least 100, but it reads 60 bytes and sets
    // *size to 60.
    if (*size < uint64_t(total))
        return false;
    const gsf_off_t at = gsf_input_tell(input);
    const size_t rest = at >= 0 && at < total ? size_t(total - at) : 0;
    if (rest > 0 && !gsf_input_read(input, rest, static_cast<guint8*>(buffer)))
        return false;
    *size = uint32_t(rest);
    return true;
}
