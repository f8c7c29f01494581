/*
 * Writes a marker out as a TAC file or as NC files and tells the user, in one message box, what
 * could not be written. The TAC export checks whether a file of that name was there before, so its
 * message says whether that file was left as it was or nothing was written at all. The NC export
 * first asks once about every file in the folder it would replace or delete, then hands a CFileSet
 * to the marker's export and builds its message from what that set recorded.
 */
#include "mark/app/MarkExportSeam.h"

#include <errno.h>

#include <wx/filefn.h>
#include <wx/intl.h>

#include "garvel/marker/OneMark.h"
#include "mark/app/MainFrame.h"
#include "platform/FileSet.h"
#include "platform/MessageBox.h"
#include "platform/StagedFile.h"
#include "shell/SayNotWritten.h"

namespace {
float Number(const wxString& text)
{
    double value = 0;
    // Text with no leading number gives 0.
    return CMainFrame::LeadingNumber(text, value) ? float(value) : 0.0f;
}

// Whether the NC export may replace and delete the files of the folder it
// touches: asked once, about them all (its file dialog asks nothing).
bool MayReplaceNcFiles(COneMark* marker, const wxString& path, wxWindow* parent)
{
    wxArrayString replaced, deleted;
    marker->NcFilesTouched(path, replaced, deleted);
    // Nothing would be replaced or deleted, so no question is asked.
    if (deleted.empty() && replaced.empty())
        return true;
    // Deletions get the fullest question, listing both sets; with replacements only, one file gets
    // the short question and several get a list.
    const wxString question =
        !deleted.empty()
            ? wxString::Format(_("The folder already holds NC files of this name. The new files replace:\n%s\nThe "
                                 "earlier pages that are not written again are deleted:\n%s\nReplace and delete "
                                 "them?"),
                               CFileSet::Listed(replaced), CFileSet::Listed(deleted))
        : replaced.size() == 1
            ? wxString::Format(_("File \"%s\" is existed ! Will you overwrite it ?"), replaced[0])
            : wxString::Format(_("The folder already holds NC files of this name:\n%s\nReplace them with the new "
                                 "files?"),
                               CFileSet::Listed(replaced));
    // wxNO_DEFAULT makes No the default, so pressing Enter keeps the files.
    return ShowMessageBox(question, _("Information"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, parent) == wxYES;
}
} // namespace

bool ExportMarkerTAC(COneMark* marker, const wxString& path, wxWindow* parent)
{
    if (!marker)
        return false;
    // Checked before the export, so the message can say which of the two cases happened.
    const bool earlier = wxFileExists(path);
    // Cleared so that a failure which sets no errno is told as EIO rather than as an old error.
    errno = 0;
    if (marker->ExportTAC(path, false))
        return true;
    const int error = errno;
    SayNotWritten(_("The TAC file could not be written; the earlier file of this name is left as it was:\n%s"),
                  _("The TAC file could not be written; no file was written:\n%s"), earlier, path,
                  CStagedFile::WhyNoHidden(path, error ? error : EIO), parent);
    return false;
}

bool ExportMarkerNC(COneMark* marker, const wxString& path, const wxString& lift, const wxString& diameter,
                    int knifeType, wxWindow* parent)
{
    if (!marker || !MayReplaceNcFiles(marker, path, parent))
        return false;
    CFileSet files;
    const bool written = marker->ExportNC(path, Number(lift), Number(diameter), knifeType, &files);
    wxString told = files.Message(
        _("The NC files could not be written; the earlier files of this name are left as they were:\n%s"),
        _("The NC files could not be written:\n%s\nThe earlier files of this name are left as they were, "
          "except:\n%s"),
        _("The NC files were written, but:\n%s"));
    // A failure the file set recorded nothing about still gets a message naming the path.
    if (!written && told.empty())
        told = wxString::Format(_("The file \"%s\" could not be written!"), path);
    // A successful export that published no file replaces any other message.
    if (written && files.GetPublished().empty())
        told = _("The marker has no piece laid: no NC file was written.");
    if (!told.empty())
        ShowMessageBox(told, _("Information"), wxOK | (written ? wxICON_INFORMATION : wxICON_ERROR), parent);
    return written;
}
