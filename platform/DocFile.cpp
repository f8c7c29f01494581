#include "platform/DocFile.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <mutex>

// A stream of an open compound file: what OpenStream hands out.
class CDocStream
{
public:
    explicit CDocStream(GsfInput* input) : m_input(input) {}
    ~CDocStream() { g_object_unref(m_input); }
    CDocStream(const CDocStream&) = delete;
    CDocStream& operator=(const CDocStream&) = delete;

    GsfInput* Input() const { return m_input; }

private:
    GsfInput* m_input;
};

namespace {
void InitGsf()
{
    static std::once_flag once;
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
    g_object_unref(input);
    if (!root)
        return false;
    m_root = root;
    m_path = path;
    return true;
}

bool CDocFile::Close()
{
    if (!m_root)
        return false;
    g_object_unref(m_root);
    m_root = nullptr;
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
    delete stream;
    return true;
}

uint32_t CDocFile::GetStreamSize(CDocStream* stream)
{
    if (!stream)
        return 0;
    const gsf_off_t size = gsf_input_size(stream->Input());
    return size > 0 ? uint32_t(uint64_t(size) & 0xFFFFFFFFu) : 0;
}

bool CDocFile::ReadStream(CDocStream* stream, void* buffer, uint32_t* size)
{
    if (!stream || !size)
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
    if (*size < uint64_t(total))
        return false;
    const gsf_off_t at = gsf_input_tell(input);
    const size_t rest = at >= 0 && at < total ? size_t(total - at) : 0;
    if (rest > 0 && !gsf_input_read(input, rest, static_cast<guint8*>(buffer)))
        return false;
    *size = uint32_t(rest);
    return true;
}
