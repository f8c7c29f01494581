#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <wx/image.h>
#include <wx/string.h>

#include "garvel/GarvelExport.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Grid.h"

class CActionList;
class CMemFile;
class CPieceDataManage;

// The garment document: its file, size table, design history (with every
// size's geometry and the grading rules), a small preview, the mode
// (parametric or free-hand), an optional password lock and whether it was
// made from a DXF file.
//
// It is stored as a ".zid" file: a 96-byte header, then the size table, the
// history block, the preview and the marker-side piece data, each section
// where the header says. Older ".gmt" files are imported (LoadCad1), never
// written. A program holds one garment and empties it between documents.
class GARVEL_API CGarment
{
public:
    static constexpr int32_t Magic = 0x40415054;
    // Files of an earlier writer carry this magic; they read alike.
    static constexpr int32_t OlderMagic = 0x40505440;
    static constexpr int32_t Version = 0x00010003;
    static constexpr int HeaderSize = 96;
    // Where the header keeps the lock: text and a zero byte, 50 bytes.
    static constexpr int PasswordOffset = 44;
    static constexpr int PasswordFieldSize = 50;

    CGarment();
    virtual ~CGarment();
    CGarment(const CGarment&) = delete;
    CGarment& operator=(const CGarment&) = delete;

    // No document: no preview, no sizes (the table keeps its unit), an
    // empty history, parametric, no path, no lock, not from DXF.
    void Destroy();
    // A document is open (it has a path).
    bool IsValid() const { return !m_file.empty(); }
    const wxString& GetFile() const { return m_file; }
    // Only stores the path (before saving under another name).
    void SetFile(const wxString& file) { m_file = file; }

    // One column per size (the last a placeholder), the base size primary.
    CGrid* GetSizeGrid() { return &m_sizeGrid; }
    CActionList* GetActionList() const { return m_history.get(); }
    // Parametric mode: steps are recorded and replayed.
    bool IsUseActList() const { return m_useHistory; }
    void UseActList(bool use) { m_useHistory = use; }
    // A stored password locks the document until Decrypt is given it.
    bool IsReadOnly() const { return m_readOnly; }
    // The lock as stored: empty for none, otherwise the salted hash of the
    // password as text.
    const wxString& GetPassword() const { return m_password; }
    bool IsDxfFile() const { return m_dxf; }
    void DxfFile(bool dxf) { m_dxf = dxf; }
    // The preview the document holds (empty when none): the one read with
    // it, or the one drawn at the last save.
    const wxImage& GetPreview() const { return m_preview; }

    // ---- forwarded to the history
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    void Draw(bool all, bool withInner, bool lengthLabels, bool withSeam, bool seamWidths, unsigned long colour);
    // The caller has replaced the size table; the history follows it.
    void ChangeSizeGrid();
    // Only free-hand garments convert their geometry.
    void ChangeUnit(UNIT from, UNIT to);

    // ---- the document file
    // A new document of the sizes S, M (the base) and L, written at once to
    // the path. False (and no document) for an empty path or a failed save.
    bool New(const wxString& path);
    // Writes the document at its path, replacing the file only once the
    // whole of it is written. The marker-side piece data is made anew when
    // regenerate is set (option goes to the piece generator, which shows
    // its progress); otherwise that of the file on disk is kept. False for
    // no document or a locked one, and at once while a progress dialog of
    // the model is up (a save asked for during its updates would run
    // inside the job), all silently; and when writing fails (with a
    // message; the file on disk is then as it was).
    bool Save(bool regenerate, bool option);
    // Opens a ".zid" file. A file of another kind, of a newer version or
    // damaged is refused with a message, and leaves no document.
    bool Load(const wxString& path);
    // A file exists there and starts with a garment document's magic.
    static bool IsValidData(const wxString& path);
    // Only the marker-side pieces of a ".zid" file, each stamped with the
    // path. True with no pieces for a file whose section is empty. False,
    // with no pieces and never a message, when there is no garment file at
    // the path or its section does not read whole: the caller then keeps
    // the pieces it has.
    static bool LoadPieceData(const wxString& path, CPieceDataManage& pieces);

    // ---- the lock. It keeps the document from being saved by mistake; it
    // does not keep out someone who edits the file's bytes.
    // Sets (or, with an empty text, clears) the password. The lock takes
    // effect when the file is opened next. False while locked.
    bool Encrypt(const wxString& text);
    // Unlocks with the right password; true at once when not locked. The
    // password stays stored.
    bool Decrypt(const wxString& text);

    // ---- older garment files
    // Imports a ".gmt" file (flat or compound) as a free-hand document
    // without steps, which then has the path newPath (nothing is written).
    bool LoadCad1(const wxString& path, const wxString& newPath);

    // ---- previews
    // The preview of a file for file dialogs: the stored one of a ".zid"
    // (under any extension) or ".gmt" file, or one drawn from the outlines
    // of a plot file (".plt", ".plo", ".prn", ".hpg", ".hp2"). Empty when
    // the file gives none.
    static wxImage GetGarmentPrev(const wxString& path);

protected:
    bool LoadCad1_New(const wxString& path, const wxString& newPath);
    bool LoadCad1_Old(const wxString& path, const wxString& newPath);
    // Draws the preview of the current size: 103 pixels high, as wide as the
    // drawing's aspect asks; empty for a size without objects.
    void MakePreviewImage();
    // The document's bytes, with the preview as it stands, into an empty
    // stream. False when a part cannot be written.
    bool WriteDocument(CMemFile& out, bool regenerate, bool option);

private:
    // The sections of a whole ".zid" file whose magic, size and version
    // have been checked; false for a section that lies outside the file or
    // does not read whole.
    bool ReadDocument(const std::string& bytes);
    // The document takes over what an import read: free-hand, unlocked.
    void BecomeImported();
    // The last column of the table is the placeholder "...".
    void NamePlaceholderColumn();

    wxString m_file;
    wxImage m_preview;
    CGrid m_sizeGrid;
    std::unique_ptr<CActionList> m_history;
    bool m_useHistory = true;
    bool m_readOnly = false;
    wxString m_password;
    bool m_dxf = false;
};
