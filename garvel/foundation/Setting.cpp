#include "garvel/foundation/Setting.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <wx/cmndata.h>
#include <wx/filefn.h>

#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/NumberText.h"
#include "garvel/foundation/Unit.h"
#include "platform/Gb18030.h"
#include "platform/ProfileFile.h"

namespace {

const wxChar RecentSection[] = wxS("RecentFiles");
constexpr size_t MaxRecentFiles = 10;
// The recent-file lists were read into a buffer of 10239 characters.
constexpr size_t MaxRecentLength = 10239;

const wxChar PrintFileName[] = wxS("Print.dat");
// A length field above this is no length: the oldest files held the printer
// block alone, and their first bytes are the start of the printer's name.
constexpr int32_t MaxPrintBlock = 10000;
// Far beyond any printer block; a longer file is damaged and is not read.
constexpr size_t MaxPrintFile = size_t(1) << 20;
constexpr size_t RatioFieldSize = 20;
constexpr int DefaultZoomMode = 0;
constexpr float DefaultZoomValue = 18.0f;
const wxChar DefaultZoomRatio[] = wxS("1:2");
// Follows the printer's name in the blocks this system writes, so that a
// block written elsewhere is not taken for one of ours.
const char PrintBlockTag[] = "$PRINTDATA@";

wxString IntText(int value)
{
    return wxString::FromAscii(std::to_string(value).c_str());
}

wxString DwordText(unsigned long value)
{
    return wxString::FromAscii(std::to_string(uint32_t(value)).c_str());
}

// "%f" with a point whatever the locale: the file is shared by programs
// running under different languages.
wxString FloatText(float value)
{
    return CNumberText::Fixed(double(value), 6);
}

const wxChar* BoolText(bool value)
{
    return value ? wxS("TRUE") : wxS("FALSE");
}

// The notch shapes fall in groups of like size, each with its own keys.
struct NotchSize
{
    const wxChar* heightKey;
    float height;
    const wxChar* widthKey;
    float width;
};

NotchSize NotchSizeOf(int type)
{
    if (type >= 1 && type <= 7)
        return {wxS("CutHeight-2"), 1.8f, wxS("CutWidth-2"), 1.8f};
    if ((type >= 8 && type <= 11) || type == 15)
        return {wxS("CutHeight-3"), 1.0f, wxS("CutWidth-3"), 10.0f};
    if (type >= 12 && type <= 14)
        return {wxS("CutHeight-4"), 0.3f, wxS("CutWidth-4"), 0.3f};
    if (type == 16)
        return {wxS("CutHeight-5"), 0.5f, wxS("CutWidth-5"), 10.0f};
    return {wxS("CutHeight-1"), 0.5f, wxS("CutWidth-1"), 0.5f};
}

// Nothing chosen yet: the system's default printer (an empty name), one
// copy of an A4 sheet across, as cutting plans are wider than long.
wxPrintData DefaultPrintData()
{
    wxPrintData data;
    data.SetPrinterName(wxString());
    data.SetNoCopies(1);
    data.SetOrientation(wxLANDSCAPE);
    data.SetPaperId(wxPAPER_A4);
    data.SetPaperSize(wxSize(210, 297));
    return data;
}

// The printer block this system writes: the printer's name as text ending
// in a zero byte (where a printer block has always begun with the device
// name), the tag, then the choice field by field.
std::string EncodePrintBlock(const wxPrintData& data)
{
    CMemFile fields;
    fields.WriteTag(PrintBlockTag);
    fields.Write(int32_t(data.GetOrientation()));
    fields.Write(data.IsOrientationReversed());
    fields.Write(int32_t(data.GetPaperId()));
    fields.Write(int32_t(data.GetPaperSize().x));
    fields.Write(int32_t(data.GetPaperSize().y));
    fields.Write(int32_t(data.GetNoCopies()));
    fields.Write(data.GetCollate());
    fields.Write(data.GetColour());
    fields.Write(int32_t(data.GetDuplex()));
    fields.Write(int32_t(data.GetQuality()));
    fields.Write(int32_t(data.GetBin()));
    fields.Write(int32_t(data.GetMedia()));
    fields.Write(int32_t(data.GetPrintMode()));
    const std::string tail(fields.GetData(), size_t(fields.GetLength()));

    // A longer block would read as one without a length field; no printer
    // has a name that long, so cutting it loses nothing real.
    const size_t room = size_t(MaxPrintBlock) - 1 - tail.size();
    wxString name = data.GetPrinterName();
    const size_t zero = name.find(wxUniChar(0));
    if (zero != wxString::npos)
        name.Truncate(zero);
    if (name.length() > room)
        name.Truncate(room);
    std::string bytes = CGb18030::Encode(name);
    while (bytes.size() > room)
    {
        name.RemoveLast();
        bytes = CGb18030::Encode(name);
    }
    bytes += '\0';
    return bytes + tail;
}

bool ReadFlag(CMemFile& file, bool& flag)
{
    unsigned char byte = 0;
    if (!file.Read(byte) || byte > 1)
        return false;
    flag = byte != 0;
    return true;
}

// True when the block is one this system wrote; otherwise `data` is
// untouched.
bool DecodePrintBlock(const std::string& block, wxPrintData& data)
{
    const size_t zero = block.find('\0');
    if (zero == std::string::npos)
        return false;
    const size_t size = block.size() - zero - 1;
    char* copy = static_cast<char*>(std::malloc(size > 0 ? size : 1));
    if (!copy)
        return false;
    std::memcpy(copy, block.data() + zero + 1, size);
    CMemFile file;
    file.Attach(copy, int(size));
    if (!file.ReadTag(PrintBlockTag))
        return false;

    int32_t orientation = 0, paperId = 0, width = 0, height = 0, copies = 0, duplex = 0, quality = 0, bin = 0,
            media = 0, mode = 0;
    bool reversed = false, collate = false, colour = false;
    if (!file.Read(orientation) || !ReadFlag(file, reversed) || !file.Read(paperId) || !file.Read(width) ||
        !file.Read(height) || !file.Read(copies) || !ReadFlag(file, collate) || !ReadFlag(file, colour) ||
        !file.Read(duplex) || !file.Read(quality) || !file.Read(bin) || !file.Read(media) || !file.Read(mode) ||
        !file.IsEOF())
        return false;
    // Values outside the enumerations would not be wxWidgets values at all.
    if ((orientation != wxPORTRAIT && orientation != wxLANDSCAPE) || paperId < wxPAPER_NONE ||
        paperId > wxPAPER_A1 || duplex < wxDUPLEX_SIMPLEX || duplex > wxDUPLEX_VERTICAL ||
        bin < wxPRINTBIN_DEFAULT || bin > wxPRINTBIN_USER || mode < wxPRINT_MODE_NONE || mode > wxPRINT_MODE_STREAM)
        return false;

    wxPrintData decoded;
    decoded.SetPrinterName(CGb18030::Decode(block.data(), zero));
    decoded.SetOrientation(wxPrintOrientation(orientation));
    decoded.SetOrientationReversed(reversed);
    decoded.SetPaperId(wxPaperSize(paperId));
    decoded.SetPaperSize(wxSize(width, height));
    decoded.SetNoCopies(copies);
    decoded.SetCollate(collate);
    decoded.SetColour(colour);
    decoded.SetDuplex(wxDuplexMode(duplex));
    decoded.SetQuality(quality);
    decoded.SetBin(wxPrintBin(bin));
    decoded.SetMedia(media);
    decoded.SetPrintMode(wxPrintMode(mode));
    // A block this system would not write the same way is somebody else's,
    // and must be kept as it is.
    if (EncodePrintBlock(decoded) != block)
        return false;
    data = decoded;
    return true;
}

// A printer block written elsewhere: all this system can tell of it is the
// device name at its start. The block itself rides along in the print data,
// to be saved again unchanged.
wxPrintData ForeignPrintData(const std::string& block)
{
    wxPrintData data = DefaultPrintData();
    const size_t zero = block.find('\0');
    data.SetPrinterName(CGb18030::Decode(block.data(), zero == std::string::npos ? block.size() : zero));
    std::string copy = block;
    data.SetPrivData(copy.empty() ? nullptr : &copy[0], int(copy.size()));
    return data;
}

std::string RatioField(const wxString& ratio)
{
    wxString text = ratio.Left(RatioFieldSize - 1);
    const size_t zero = text.find(wxUniChar(0));
    if (zero != wxString::npos)
        text.Truncate(zero);
    std::string bytes = CGb18030::Encode(text);
    while (bytes.size() > RatioFieldSize - 1)
    {
        text.RemoveLast();
        bytes = CGb18030::Encode(text);
    }
    bytes.resize(RatioFieldSize, '\0');
    return bytes;
}

int32_t Int32At(const std::string& bytes, size_t pos)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + pos, sizeof value);
    return value;
}

} // namespace

wxString CSetting::GetPrintFile()
{
    return CProfileFile::SettingsPath(PrintFileName);
}

int CSetting::GetIniInt(const wxString& section, const wxString& key, int def)
{
    return LeadingInt(GetIniString(section, key, IntText(def)));
}

bool CSetting::SetIniInt(const wxString& section, const wxString& key, int value)
{
    return SetIniString(section, key, IntText(value));
}

unsigned long CSetting::GetIniDword(const wxString& section, const wxString& key, unsigned long def)
{
    return uint32_t(LeadingInt(GetIniString(section, key, DwordText(def))));
}

bool CSetting::SetIniDword(const wxString& section, const wxString& key, unsigned long value)
{
    return SetIniString(section, key, DwordText(value));
}

float CSetting::GetIniFloat(const wxString& section, const wxString& key, float def)
{
    return CUnit::StringToFloat(GetIniString(section, key, FloatText(def)));
}

bool CSetting::SetIniFloat(const wxString& section, const wxString& key, float value)
{
    return SetIniString(section, key, FloatText(value));
}

bool CSetting::GetIniBool(const wxString& section, const wxString& key, bool def)
{
    return GetIniString(section, key, BoolText(def)) == wxS("TRUE");
}

bool CSetting::SetIniBool(const wxString& section, const wxString& key, bool value)
{
    return SetIniString(section, key, BoolText(value));
}

void CSetting::GetRecentFiles(const wxString& key, wxArrayString& out)
{
    out.Clear();
    const wxString text = ReadIni(RecentSection, key, wxString(), MaxRecentLength);
    size_t start = 0;
    while (start <= text.length())
    {
        size_t bar = text.find('|', start);
        if (bar == wxString::npos)
            bar = text.length();
        const wxString path = text.substr(start, bar - start);
        if (!path.empty() && wxFileExists(path))
            out.Add(path);
        start = bar + 1;
    }
}

void CSetting::AddRecentFile(const wxString& key, const wxString& path)
{
    // The list is kept joined by "|": such a path would come back as two.
    if (path.Contains(wxS("|")))
        return;
    wxArrayString files;
    GetRecentFiles(key, files);
    for (size_t i = files.size(); i-- > 0;)
    {
        if (files[i] == path)
            files.RemoveAt(i);
    }
    files.Insert(path, 0);
    if (files.size() > MaxRecentFiles)
        files.RemoveAt(MaxRecentFiles, files.size() - MaxRecentFiles);
    wxString text;
    for (size_t i = 0; i < files.size(); ++i)
    {
        if (i > 0)
            text += '|';
        text += files[i];
    }
    SetIniString(RecentSection, key, text);
}

void CSetting::GetPrintData(wxPrintData& data, int& zoomMode, float& zoomValue, wxString& zoomRatio)
{
    zoomMode = DefaultZoomMode;
    zoomValue = DefaultZoomValue;
    zoomRatio = DefaultZoomRatio;

    std::string file;
    if (!CProfileFile::LoadSettingsFile(PrintFileName, file, MaxPrintFile) || file.size() < 4)
    {
        data = DefaultPrintData();
        return;
    }
    const int32_t length = Int32At(file, 0);
    std::string block;
    if (length > MaxPrintBlock)
        block = file;
    else if (length < 0 || size_t(length) > file.size() - 4)
    {
        // A damaged length would have the block run past the file.
        data = DefaultPrintData();
        return;
    }
    else
    {
        block = file.substr(4, size_t(length));
        size_t pos = 4 + size_t(length);
        // A file that ends early leaves the rest at the defaults.
        if (file.size() - pos >= 4)
        {
            zoomMode = Int32At(file, pos);
            pos += 4;
            if (file.size() - pos >= 4)
            {
                std::memcpy(&zoomValue, file.data() + pos, sizeof zoomValue);
                pos += 4;
                if (file.size() - pos >= RatioFieldSize)
                {
                    // A field without its zero still gives 19 characters.
                    size_t n = 0;
                    while (n < RatioFieldSize - 1 && file[pos + n] != '\0')
                        ++n;
                    zoomRatio = CGb18030::Decode(file.data() + pos, n);
                }
            }
        }
    }

    wxPrintData loaded;
    if (!DecodePrintBlock(block, loaded))
        loaded = ForeignPrintData(block);
    data = loaded;
}

bool CSetting::SetPrintData(const wxPrintData& data, int zoomMode, float zoomValue, const wxString& zoomRatio)
{
    std::string block;
    if (data.GetPrivData() && data.GetPrivDataLen() > 0)
    {
        // The block read from the file goes back as it was while the print
        // data still says what was read from it.
        const std::string kept(data.GetPrivData(), size_t(data.GetPrivDataLen()));
        if (EncodePrintBlock(ForeignPrintData(kept)) == EncodePrintBlock(data))
            block = kept;
    }
    if (block.empty())
        block = EncodePrintBlock(data);

    CMemFile file;
    if (block.size() > size_t(MaxPrintBlock))
    {
        // Only a file without a length field holds a block this long, and
        // with a length field it would not read back: it is written as it
        // came, and the zoom goes back to its defaults as it did on reading.
        file.Write(block.data(), int(block.size()));
    }
    else
    {
        file.Write(int32_t(block.size()));
        file.Write(block.data(), int(block.size()));
        file.Write(int32_t(zoomMode));
        file.Write(zoomValue);
        const std::string ratio = RatioField(zoomRatio);
        file.Write(ratio.data(), int(ratio.size()));
    }
    if (file.Failed())
        return false;
    return CProfileFile::SaveSettingsFile(PrintFileName, std::string(file.GetData(), size_t(file.GetLength())));
}

int CSetting::GetCutType()
{
    return GetIniInt(wxS("CutFlag"), wxS("CutType"), 1);
}

void CSetting::SetCutType(int type)
{
    SetIniInt(wxS("CutFlag"), wxS("CutType"), type);
}

unsigned long CSetting::GetCutColor()
{
    return GetIniDword(wxS("CutFlag"), wxS("CutColor"), 0xFFFFFF);
}

void CSetting::SetCutColor(unsigned long color)
{
    SetIniDword(wxS("CutFlag"), wxS("CutColor"), color);
}

float CSetting::GetCutHeight(int type)
{
    const NotchSize size = NotchSizeOf(type);
    return GetIniFloat(wxS("CutFlag"), size.heightKey, size.height);
}

void CSetting::SetCutHeight(int type, float height)
{
    SetIniFloat(wxS("CutFlag"), NotchSizeOf(type).heightKey, height);
}

float CSetting::GetCutWidth(int type)
{
    const NotchSize size = NotchSizeOf(type);
    return GetIniFloat(wxS("CutFlag"), size.widthKey, size.width);
}

void CSetting::SetCutWidth(int type, float width)
{
    SetIniFloat(wxS("CutFlag"), NotchSizeOf(type).widthKey, width);
}

float CSetting::GetLabelHeight()
{
    return GetIniFloat(wxS("CutFlag"), wxS("LabelHeight"), 0.5f);
}

void CSetting::SetLabelHeight(float height)
{
    SetIniFloat(wxS("CutFlag"), wxS("LabelHeight"), height);
}

int CSetting::GetCutType2()
{
    return GetIniInt(wxS("Cutter"), wxS("Type"), 2);
}

void CSetting::SetCutType2(int type)
{
    SetIniInt(wxS("Cutter"), wxS("Type"), type);
}

unsigned long CSetting::GetCutColor2()
{
    return GetIniDword(wxS("Cutter"), wxS("Color"), 0xFFFFFF);
}

void CSetting::SetCutColor2(unsigned long color)
{
    SetIniDword(wxS("Cutter"), wxS("Color"), color);
}

float CSetting::GetCutHeight2()
{
    return GetIniFloat(wxS("Cutter"), wxS("Height"), 0.5f);
}

void CSetting::SetCutHeight2(float height)
{
    SetIniFloat(wxS("Cutter"), wxS("Height"), height);
}

float CSetting::GetCutWidth2()
{
    return GetIniFloat(wxS("Cutter"), wxS("Width"), 0.5f);
}

void CSetting::SetCutWidth2(float width)
{
    SetIniFloat(wxS("Cutter"), wxS("Width"), width);
}

float CSetting::GetCutDist2()
{
    return GetIniFloat(wxS("Cutter"), wxS("Dist"), 0.8f);
}

void CSetting::SetCutDist2(float dist)
{
    SetIniFloat(wxS("Cutter"), wxS("Dist"), dist);
}

float CSetting::GetPieceSewEdge()
{
    return GetIniFloat(wxS("PieceInfo"), wxS("SewEdge"), 1.0f);
}

void CSetting::SetPieceSewEdge(float width)
{
    SetIniFloat(wxS("PieceInfo"), wxS("SewEdge"), width);
}

bool CSetting::GetPieceMakeMirror()
{
    return GetIniBool(wxS("PieceInfo"), wxS("MakeMirror"), true);
}

void CSetting::SetPieceMakeMirror(bool mirror)
{
    SetIniBool(wxS("PieceInfo"), wxS("MakeMirror"), mirror);
}

int CSetting::GetPieceGrainType()
{
    return GetIniInt(wxS("PieceInfo"), wxS("GrainType"), 1);
}

void CSetting::SetPieceGrainType(int type)
{
    SetIniInt(wxS("PieceInfo"), wxS("GrainType"), type);
}

float CSetting::GetPieceGrainAngle()
{
    return GetIniFloat(wxS("PieceInfo"), wxS("GrainAngle"), 0.0f);
}

void CSetting::SetPieceGrainAngle(float angle)
{
    SetIniFloat(wxS("PieceInfo"), wxS("GrainAngle"), angle);
}

float CSetting::GetPieceTextHeight()
{
    return GetIniFloat(wxS("PieceInfo"), wxS("TextHeight"), 0.7f);
}

void CSetting::SetPieceTextHeight(float height)
{
    SetIniFloat(wxS("PieceInfo"), wxS("TextHeight"), height);
}

int CSetting::GetAutoSaveTimer()
{
    return GetIniInt(wxS("AutoSave"), wxS("Timer"), 60);
}

int CSetting::HexStringToInt(const wxString& text)
{
    uint32_t value = 0;
    for (const wxUniChar c : text)
    {
        const wxUniChar::value_type v = c.GetValue();
        uint32_t digit = 0;
        if (v >= '0' && v <= '9')
            digit = v - '0';
        else if (v >= 'A' && v <= 'F')
            digit = v - 'A' + 10;
        else if (v >= 'a' && v <= 'f')
            digit = v - 'a' + 10;
        value = value * 16 + digit;
    }
    return int(value);
}
