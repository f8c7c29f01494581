#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "garvel/foundation/Unit.h"
#include "garvel/garment/Grid.h"

class CDataManage;
class CDataObj;
class CGarment;
class CPointF;
class CPointManage;
class dimeBlock;
class dimeBlocksSection;
class dimeEntitiesSection;
class dimeEntity;
class dimeModel;

// The DXF converter of the pattern program. One lives for one import or
// one export.
//
// Import: a DXF file (pattern pieces drawn as blocks in the AAMA manner:
// outline, turn and curve points, notches, grain line, texts) is loaded
// through the DIME library and read into pieces (CAPiece) made of edges
// (CAEdge); the sizes come from the texts of the file or from the rule or
// size file it names beside it, the grade rules from that rule file. The
// coordinates are taken as they stand, in the unit the user declares for
// the file. Every number is read with a decimal point, whatever the user's
// language. Texts are read in the code page the file's HEADER declares, and
// by a guess in a file that declares none.
class CConvertDXF
{
public:
    // The kinds of edge points.
    enum
    {
        KindNone = -1,    // not set
        KindCorner = 0,   // a turn point
        KindCurve = 1,    // a curve point
        KindHole = -1000, // a drill-hole marker
    };
    // The rule of a point without grade rule.
    static constexpr int NoRule = -1;
    // The labels a piece keeps; later ones are dropped.
    static constexpr int MaxLabels = 250;
    // The radius of a drill hole, in centimetres.
    static constexpr float HoleRadius = 0.5f;
    // A line on layer 5 whose ends lie this near those of its block's grain
    // line, in x and in y, is the copy of the grain line that the exports
    // write there.
    static constexpr float GrainCopyTolerance = 0.001f;
    // What the exports declare in their HEADER: the version ($ACADVER) of
    // their layout, and the code page ($DWGCODEPAGE) of their texts, the
    // document's 8-bit bytes.
    static constexpr const char* ExportVersion = "AC1009";
    static constexpr const char* ExportCodePage = "ANSI_936";
    // How a file of version AC1021 or later holds its texts, whatever code
    // page it declares.
    static constexpr const char* Utf8 = "UTF-8";

    struct EDGEPOINT
    {
        float x = 0;
        float y = 0;
        int kind = KindNone;
        int rule = NoRule;
    };

    // A label of a piece (a COMMENT text): where it stands, its height and
    // angle as drawn, and its text.
    struct LABEL
    {
        float x = 0;
        float y = 0;
        float height = 0;
        float angle = 0;
        wxString text;
    };

    // One line of a piece as read: its points in order. A notch is an edge
    // of one point, with the rule of a rule text at its place; a drill hole
    // an edge of two points of kind KindHole, the centre and then the radius
    // in both coordinates.
    class CAEdge
    {
    public:
        virtual ~CAEdge();
        void AddPoint(float x, float y, int kind, int rule);
        // The sum of the distances between consecutive points.
        float GetLength() const;
        // The other edge has two or more points and starts exactly where
        // this one ends.
        bool IsJoinedTo(const CAEdge& other) const;

        std::vector<EDGEPOINT> points;
    };
    typedef std::vector<std::unique_ptr<CAEdge>> CAEdgeArray;

    // One piece as read from a block (or from all the entities of a file
    // without blocks). It owns its edges.
    class CAPiece
    {
    public:
        virtual ~CAPiece();
        // The outline or inner edge (outline edges first) whose points have
        // exactly these coordinates, in this order; null when there is none.
        CAEdge* FindEdge(const std::vector<EDGEPOINT>& points) const;
        // A notch point at exactly these coordinates with that rule, unless
        // there is one, which then takes the rule if it has none; the notch.
        CAEdge* AddNotch(float x, float y, int rule = NoRule);

        wxString name;
        wxString material;
        wxString size;
        // Pieces to cut as drawn and mirrored.
        int unmirrored = 1;
        int mirrored = 0;
        // The grain line, from (grainX1, grainY1) to (grainX2, grainY2).
        bool grain = false;
        float grainX1 = 0;
        float grainY1 = 0;
        float grainX2 = 0;
        float grainY2 = 0;
        // At most MaxLabels.
        std::vector<LABEL> labels;
        CAEdgeArray outline;
        CAEdgeArray inner;
        CAEdgeArray notches;
    };
    typedef std::vector<std::unique_ptr<CAPiece>> CAPieceArray;

    CConvertDXF();
    virtual ~CConvertDXF();
    CConvertDXF(const CConvertDXF&) = delete;
    CConvertDXF& operator=(const CConvertDXF&) = delete;

    // ---- loading and reading pieces

    // Reads the file, replacing what an earlier load read. False, with
    // nothing loaded, for a file that cannot be read, is not a text DXF
    // file, is damaged or cut short, or that DIME cannot read.
    bool LoadFile(const wxString& path);
    bool IsLoaded() const { return m_model != nullptr; }
    // The file of the last successful load.
    const wxString& GetFile() const { return m_file; }
    // The code page its texts are read in: the $DWGCODEPAGE its HEADER
    // declares (such as ANSI_936), Utf8 for a file of version AC1021 or
    // later; empty when it declares none, and its texts are guessed.
    const std::string& GetCodePage() const { return m_codePage; }

    // Appends one piece per block, in block order, a piece whose name and
    // size an earlier one has already getting "$" after its name; in a file
    // without blocks, one piece of free lines from all its entities.
    // Returns the count of the list. The garment gives the unit of the
    // drill holes' radius.
    int ReadPieces(CAPieceArray& pieces, CGarment* garment);
    std::unique_ptr<CAPiece> ReadBlock(dimeBlock* block, CGarment* garment);

    // ---- entities
    static bool IsPolyline(const dimeEntity* entity);
    static bool IsLine(const dimeEntity* entity);
    static bool IsPoint(const dimeEntity* entity);
    static bool IsCircle(const dimeEntity* entity);
    static bool IsArc(const dimeEntity* entity);
    static bool IsSpline(const dimeEntity* entity);
    // TEXT or MTEXT.
    static bool IsText(const dimeEntity* entity);

    // The tests of a text (as GetText gives it), in the order they are
    // made: the first that matches says what the text is.
    static bool IsRuleText(const wxString& text);
    // The material as the exports write it: a text that starts with
    // "CATEGORY:", whatever follows. It gives the material only to a block
    // without MATERIAL or FABRIC text.
    static bool IsCategoryText(const wxString& text);
    static bool IsPieceNameText(const wxString& text);
    static bool IsMaterialText(const wxString& text);
    static bool IsSizeText(const wxString& text);
    static bool IsQuantityText(const wxString& text);
    static bool IsCommentText(const wxString& text);

    // The edge each stored in the piece, or the identical one it already
    // had; null when there is none.
    CAEdge* ReadPolylineEntity(dimeEntity* entity, CAPiece* piece);
    CAEdge* ReadLineEntity(dimeEntity* entity, CAPiece* piece);
    CAEdge* ReadCircleEntity(dimeEntity* entity, CAPiece* piece);
    CAEdge* ReadArcEntity(dimeEntity* entity, CAPiece* piece);
    CAEdge* ReadSplineEntity(dimeEntity* entity, CAPiece* piece);

    // The insertion point and the rule number (the absolute value of the
    // number after "#") of a rule text.
    bool ReadRuleText(const dimeEntity* entity, float& x, float& y, int& rule) const;
    // Appends the label of a COMMENT text, unless the piece has all its
    // labels.
    void ReadComment(const dimeEntity* entity, CAPiece* piece) const;
    // The text (group 1) decoded in the file's code page, blanks trimmed at
    // both ends.
    wxString GetText(const dimeEntity* entity) const;
    // What follows the first ':' of the text, without leading blanks;
    // empty without ':'.
    wxString GetTextValue(const dimeEntity* entity) const;
    static wxString GetTextValue(const wxString& text);
    // The guess for bytes of no declared code page: Japanese text (code
    // page 932); when they are not, or read so only with half-width
    // katakana and are whole GB18030 text, the project's 8-bit text
    // (GB18030).
    static wxString DecodeText(const char* raw);
    static wxString DecodeText(const std::string& raw);
    // The bytes in the declared code page (as GetCodePage gives it):
    // ANSI_936 as GB18030, ANSI_932 as Shift-JIS (code page 932), any other
    // ANSI_n as code page n, Utf8 as UTF-8. The guess above when none is
    // declared, the code page is not known here, or the bytes are no text
    // of it.
    static wxString DecodeText(const std::string& raw, const std::string& codePage);
    // The layer's name as a decimal number; 0 for a name that is none.
    static int GetLayerNumber(const dimeEntity* entity);
    // The layer of a POLYLINE or LINE: its group-999 record read as an
    // integer when it has one, else GetLayerNumber.
    static int GetLineLayer(const dimeEntity* entity);
    // The leading integer of the text, C style (blanks, a sign, digits);
    // 0 when there is none, the nearest int when it is too large.
    static int ReadInteger(const char* text);
    // A QUANTITY value: the counts to cut as drawn and mirrored.
    static void ReadQuantity(const wxString& value, int& unmirrored, int& mirrored);

    // ---- sizes and grade rules

    // Gives the garment's size table the sizes of the file: those of the
    // rule or size file that a "GRADE RULE TABLE:" text names, or else
    // those of the blocks' SIZE texts, the sample (or middle) size made the
    // base. With neither the table stays as it is.
    void ReadSizes(CGarment* garment);
    // The sample size and the rule table named by the texts of the ENTITIES
    // section; empty when none names them.
    void ReadSizeTexts(wxString& sample, wxString& table) const;
    // The size of every block (its first text with "SIZE:" but for a
    // CATEGORY text), each once, in block order.
    void ReadBlockSizes(wxArrayString& sizes) const;
    // Reads the companion file of that name: true when it gave sizes, which
    // then replace those of the size table.
    bool ImportRuleFile(const wxString& table, CGarment* garment);
    // The companion file: the rule file, size file or text file of that
    // name beside the DXF (extensions in any letter case), or the one of
    // them that names the table in its text, or the one the user picks;
    // empty when there is none.
    wxString FindRuleFile(const wxString& table);

    // The line at the cursor (up to CR or LF or the end), the cursor then
    // moved past the line and every line break after it; false at the end.
    static bool ReadTextLine(const char*& cursor, const char* end, std::string& line);
    // The rule table from the RULE: blocks of a rule file's text, for the
    // sizes of its size list.
    void ReadRuleTable(const std::string& text, int sizeCount);
    // The readers of the companion files decode names in the code page that
    // their DXF declares (none: the guess), as DecodeText does.
    // The header of a rule file: its size list and sample size.
    static void ReadRuleFileSizes(const std::string& text, wxArrayString& sizes, wxString& sample,
                                  const std::string& codePage = std::string());
    // The header of a size file: its sizes and sample size.
    static void ReadSizeFileSizes(const std::string& text, wxArrayString& sizes, wxString& sample,
                                  const std::string& codePage = std::string());
    // The measurements of a size file as rows of the size table.
    static void ReadSizeFileRows(const std::string& text, CGrid* grid, const std::string& codePage = std::string());
    // The size table with these sizes, each in its colour, the sample the
    // base size when it is one of them, else the middle one; no rows.
    // Empty names, names given twice and the trailing column's name make
    // no column; without sizes the table stays as it is.
    static void RebuildSizeTable(CGrid* grid, const wxArrayString& sizes, const wxString& sample);
    // The step of rule rule for the size of column (1 for the first of the
    // rule file's list): a delta rule's values, an absolute rule's values
    // less the base point. False when the table has no such rule or column.
    bool GetRuleDelta(int rule, int column, float& dx, float& dy, float baseX, float baseY) const;
    CGrid* GetRuleTable() { return &m_ruleTable; }

    // ---- the import run

    // Turns the loaded file into the garment (a new document whose size
    // table holds the base size): free-hand mode, marked as made from DXF,
    // the sizes and rules of the file, one store per size, a piece per
    // block, every size regenerated from the base size when the file has
    // grade rules, and with autoSort the pieces laid out in a grid. A notch
    // of the base size whose rule the table holds gets a grading rule (see
    // GradeNotches); other notches stand at the same share of their object
    // in every size. False, with nothing changed, when no file is loaded.
    bool ImportToGarment(CGarment* garment, bool autoSort, bool smooth, bool autoJoin, bool autoDecrease);
    // The first value the import put into the garment, in any size, that a
    // garment file cannot hold (CMathOp::IsCoordinate, in the garment's
    // unit, which the file's coordinates are taken in as they stand): a
    // point's place (the points of polylines, lines, arcs, splines, circles
    // and drill holes), a drill hole's radius, a piece's grain line, a
    // label's place, height or angle, a cutter mark's place, a step of a
    // grading rule. False, value untouched, when the file can hold them all.
    static bool FindValueBeyond(CGarment* garment, float& value);
    // One piece read from the file into the store of its size (or the shown
    // size's): its edges cut at corners (with autoJoin nearly straight
    // neighbours joined again, with autoDecrease dense curves thinned) as
    // lines, splines (only through their points unless smooth) and drill
    // holes; its notches as cutter marks; the piece with grain line and
    // labels when it has an outline; grading rules for the points of the
    // base size that carry a rule of the rule table, and its notches of
    // such a rule kept for GradeNotches.
    void BuildPiece(CAPiece* piece, CGarment* garment, bool smooth, bool autoJoin, bool autoDecrease);
    // The grading rules of the notches BuildPiece kept: every size but the
    // base is made from the base size by the rules so far; in each, the
    // notch's cutter mark is put on its object at the point nearest to the
    // notch's place in the file plus the rule's step for the size, and the
    // mark's rule (a length along the object from its start, as the
    // garment grades marks) is read off those places. Sizes for which the
    // rule has no step keep the mark at its share of the object.
    void GradeNotches(CGarment* garment);
    // The object within 1.0 of (x, y) nearest to it (the first on equal
    // distances); null when none is.
    static CDataObj* FindObjectAt(float x, float y, const std::vector<CDataObj*>& objects);
    // Every cutter mark of the store on an existing object points into its
    // piece, or, on a free object, away from the object that shares its end.
    static void OrientCutFlags(CDataManage* store);
    // Lays the pieces of every size out in a grid of equal cells (columns
    // first, rows downwards from (0, 0)), each centred in its cell.
    static void AutoSort(CGarment* garment);

    // The steps of the edge preparation, on one list of edges in place.
    // Every point is made a corner in an edge with fewer than two kinds
    // set (drill-hole markers aside); each edge is then cut at its corners,
    // parts of one point dropped.
    static void SplitAtCorners(CAEdgeArray& edges);
    // Each edge that ends where the next starts, at an angle of 160 degrees
    // or straighter, takes the next one in, the junction a curve point.
    static void JoinEdges(CAEdgeArray& edges);
    // In edges of more than 30 points, a point without rule closer than
    // length / 29 to both neighbours goes.
    static void DecreasePoints(CAEdgeArray& edges);

    // ---- export

    // The file an export could not write and why, in the system's words.
    struct WriteFailure
    {
        wxString file, reason;
        // A line for each earlier file that is not as it was (where it is
        // kept); empty when every one is.
        wxString leftovers;
        // The files of the export that hold what it wrote all the same: they
        // took their names and could not be taken back.
        wxArrayString written;
    };

    // One TEXT entity: layer, insertion point, height, angle (numbers with
    // four decimals and a point) and the text in the document's 8-bit bytes.
    static void WriteText(FILE* file, wxString text, float x, float y, float height, float angle, int layer);
    // The garment in the AAMA layout: a block for every piece of every size
    // (a size without data makes none), file texts and an INSERT per block.
    // The file is written beside the path and put in its place only whole;
    // false, with an existing file untouched, when that fails (and then,
    // given failure, which file failed and why).
    bool ExportAllSizes(const wxString& path, CGarment* garment, WriteFailure* failure = nullptr);

    // The grade rules of the base size's pieces for every size but the
    // placeholder: a row per cut or direction flag on a piece's outline
    // (named "F" and 10000 + its index, so no point id meets it) and per
    // point of the pieces' outline and inner objects (named by its id), in
    // the order met; each cell the position "%.4f,%.4f" of the flag or point
    // in the column's size, the base position where the size lacks it. A
    // row's index is its rule number. The table is emptied first.
    static void BuildRuleTable(CGarment* garment, CGrid* table);
    // The rule file of such a table: header, one "RULE: DELTA n" block per
    // row with every size's step from the sample size, then "END". Written
    // beside the path and put in its place only whole; false, with an
    // existing file untouched, when that fails.
    static bool WriteRuleFile(const wxString& path, CGrid* table);
    // The base size's pieces as blocks, every point of an object and every
    // cut or direction flag on an outline numbered by its rule, the other
    // marks (buttons, buttonholes, pleat marks, holes) as inner lines as
    // ExportAllSizes writes them, and beside the path the rule file (its
    // extension "RUL"; RuleFilePath). The two take their names together:
    // false, with the earlier files of both names untouched, when either
    // cannot be written whole (and then, given failure, which file failed
    // and why).
    bool ExportGraded(const wxString& path, CGarment* garment, WriteFailure* failure = nullptr);
    // The rule file beside a graded export's path.
    static wxString RuleFilePath(const wxString& path);
    // The row names of the rule table.
    static wxString PointRuleKey(int pointId);
    static wxString FlagRuleKey(int flagIndex);

private:
    // The rule file's text of the table, named after the path.
    static void WriteRules(FILE* file, const wxString& path, CGrid* table);
    // What a block (or the ENTITIES section) is read with.
    struct Reading;

    static UNIT UnitOf(CGarment* garment);
    void ReadEntity(dimeEntity* entity, CAPiece* piece, Reading& reading);
    CAEdge* ReadPointEntity(dimeEntity* entity, CAPiece* piece, UNIT unit);
    void ReadText(const dimeEntity* entity, CAPiece* piece, Reading& reading) const;
    // Gives each notch without a rule the rule of the rule text nearest to
    // it, whatever their order in the block, among those whose place is
    // that of the notch within the decimals either is written with and
    // which lie no nearer to any other point of the piece (edge point or
    // notch); the first such text on equal distances.
    static void GiveNotchesRules(CAPiece* piece, const Reading& reading);
    // How far from the place an entity gives (groups 10 and 20) the place
    // it was written for may lie, in x and in y: half a unit of the last
    // decimal it was written with.
    static void GetPlaceReach(const dimeEntity* entity, float& x, float& y);
    // Drops the copies of the grain line that a block holds on layer 5 as
    // inner edges (the exports write the grain line there a second time),
    // unless another entity of the block gave the same edge.
    static void DropGrainCopies(CAPiece* piece, const Reading& reading);
    // OrientCutFlags on the flags from that index on.
    static void OrientCutFlags(CDataManage* store, int first);
    // The edge of these points, stored as inner edge unless the piece has it.
    static CAEdge* StoreEdge(CAPiece* piece, std::vector<EDGEPOINT>& points, bool asOutline);
    // The outline chained from open inner edges, when one closes.
    static void ChainOutline(CAPiece* piece);
    static void FinishBlock(CAPiece* piece, const wxString& blockName);
    // The sections of the model; null when it has none.
    dimeBlocksSection* GetBlocks() const;
    dimeEntitiesSection* GetEntities() const;

    wxString m_file;
    std::string m_codePage;
    std::unique_ptr<dimeModel> m_model;
    CGrid m_ruleTable;
    // A notch of the base size that carries a rule of the rule table: its
    // cutter mark's index among the size's flags, its rule and its place as
    // the file gives it.
    struct NotchRule
    {
        int flag;
        int rule;
        float x, y;
    };
    std::vector<NotchRule> m_notchRules;
};

// The first point of the list within tolerance of (x, y) in both x and y;
// else a new point of the point store at (x, y), appended to the list. The
// lookup is linear. Used by the DXF and plot imports.
CPointF* FindOrNewPoint(float x, float y, std::vector<CPointF*>& points, CPointManage* store, float tolerance);
