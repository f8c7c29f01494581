#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

// Writes compound files for the tests with libgsf's own writer, so that the
// reader is tried on files it did not make itself. Test programs that use it
// link libgsf.
namespace CompoundFileWriter
{
struct Entry
{
    std::string name;
    std::string bytes;
    // A storage (folder) holding the entries below, in place of a stream.
    std::vector<Entry> children;
    bool storage = false;
};

inline Entry Stream(const std::string& name, const std::string& bytes)
{
    Entry e;
    e.name = name;
    e.bytes = bytes;
    return e;
}

inline Entry Storage(const std::string& name, std::vector<Entry> children)
{
    Entry e;
    e.name = name;
    e.children = std::move(children);
    e.storage = true;
    return e;
}

inline bool WriteEntries(GsfOutfile* folder, const std::vector<Entry>& entries)
{
    bool ok = true;
    for (const Entry& e : entries)
    {
        GsfOutput* child = gsf_outfile_new_child(folder, e.name.c_str(), e.storage);
        if (!child)
            return false;
        if (e.storage)
            ok = WriteEntries(GSF_OUTFILE(child), e.children) && ok;
        else if (!e.bytes.empty())
            ok = gsf_output_write(child, e.bytes.size(), reinterpret_cast<const guint8*>(e.bytes.data())) && ok;
        ok = gsf_output_close(child) && ok;
        g_object_unref(child);
    }
    return ok;
}

// The compound file at path holds the entries in its root.
inline bool Write(const std::string& path, const std::vector<Entry>& entries)
{
    gsf_init();
    GsfOutput* file = gsf_output_stdio_new(path.c_str(), nullptr);
    if (!file)
        return false;
    GsfOutfile* root = gsf_outfile_msole_new(file);
    g_object_unref(file);
    if (!root)
        return false;
    bool ok = WriteEntries(root, entries);
    ok = gsf_output_close(GSF_OUTPUT(root)) && ok;
    g_object_unref(root);
    return ok;
}
} // namespace CompoundFileWriter
