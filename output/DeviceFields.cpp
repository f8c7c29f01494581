/*
 * Describes the editable fields of each device record as a table of DeviceField entries, each with
 * a key, a label, a kind, a byte offset and size, a range and choices. Each table is built once,
 * on its first call. FieldToText and FieldFromText reach a field only through its offset, using
 * memcpy, so one pair serves every record type. FieldFromText checks the text against the field's
 * kind and range, and writes to the record only when the whole text is accepted. Labels are only
 * marked with wxTRANSLATE here and stay untranslated.
 */
#include "output/DeviceFields.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include <wx/translation.h>

#include "output/CutConfig.h"
#include "output/DevicePort.h"
#include "output/DigitConfig.h"
#include "output/LaserConfig.h"
#include "output/PlotterConfig.h"
#include "output/ScrollCutConfig.h"
#include "output/SerialPort.h"
#include "platform/Gb18030.h"

// The tables name fields by their offsets in the plain records.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {
// The upper bound for settings with no limit of their own. Being below INT32_MAX, it also keeps
// the later cast to int32_t exact.
const double Big = 1e9;

DeviceField Int(const char* key, const char* label, size_t offset, double min, double max)
{
    // A four-byte int with an inclusive range.
    return DeviceField{key, label, FieldKind::Int, offset, 4, min, max, false, {}};
}

DeviceField Float(const char* key, const char* label, size_t offset, double min, double max, bool minOpen)
{
    // With minOpen the minimum is excluded: Factor X takes (0, 10] and refuses 0.
    return DeviceField{key, label, FieldKind::Float, offset, 4, min, max, minOpen, {}};
}

DeviceField Text(const char* key, const char* label, size_t offset, size_t size)
{
    return DeviceField{key, label, FieldKind::Text, offset, size, 0, 0, false, {}};
}

DeviceField Flag(const char* key, const char* label, size_t offset)
{
    // One byte that holds 0 or 1.
    return DeviceField{key, label, FieldKind::Flag, offset, 1, 0, 1, false, {}};
}

DeviceField Choice(const char* key, const char* label, size_t offset, std::vector<const char*> choices)
{
    // Stores an index into choices, in the range 0 to count - 1; the two Languages give 0 to 1.
    return DeviceField{key, label, FieldKind::Choice, offset, 4, 0, double(choices.size()) - 1, false, choices};
}

DeviceField IntChoice(const char* key, const char* label, size_t offset, std::vector<const char*> choices)
{
    // Stores the number itself, which must read the same as one of the choice texts; min and max
    // go unused.
    return DeviceField{key, label, FieldKind::IntChoice, offset, 4, 0, 0, false, choices};
}

const std::vector<const char*> Languages = {wxTRANSLATE("HP-GL"), wxTRANSLATE("DM/PL")};

// The machine settings shared by the plotter records, at the same offsets.
template <typename R> void AddMachineFields(DeviceFields& f)
{
    f.push_back(Float("FactorX", wxTRANSLATE("Factor X"), offsetof(R, m_fFactorX), 0, 10, true));
    f.push_back(Float("FactorY", wxTRANSLATE("Factor Y"), offsetof(R, m_fFactorY), 0, 10, true));
    f.push_back(Int("Speed", wxTRANSLATE("Speed"), offsetof(R, m_nSpeed), 0, Big));
    f.push_back(Int("Pressure", wxTRANSLATE("Pressure"), offsetof(R, m_nPressure), 0, Big));
    f.push_back(Int("Acceleration", wxTRANSLATE("Acceleration"), offsetof(R, m_nAcceleration), 0, Big));
    f.push_back(Int("PenDownDelay", wxTRANSLATE("Pen down delay"), offsetof(R, m_nPenDownDelay), 0, Big));
    f.push_back(Int("PenUpDelay", wxTRANSLATE("Pen up delay"), offsetof(R, m_nPenUpDelay), 0, Big));
}

int32_t GetInt(const void* record, size_t offset)
{
    int32_t v;
    // memcpy makes no assumption about the alignment of the offset, or about the type stored
    // there.
    std::memcpy(&v, static_cast<const char*>(record) + offset, 4);
    return v;
}

void SetInt(void* record, size_t offset, int32_t v)
{
    std::memcpy(static_cast<char*>(record) + offset, &v, 4);
}

float GetFloat(const void* record, size_t offset)
{
    float v;
    std::memcpy(&v, static_cast<const char*>(record) + offset, 4);
    return v;
}

void SetFloat(void* record, size_t offset, float v)
{
    std::memcpy(static_cast<char*>(record) + offset, &v, 4);
}

bool ParseLong(const std::string& s, long long& out)
{
    if (s.empty())
        return false;
    const char* first = s.data();
    // std::from_chars does not take a leading "+", so one is skipped. Requiring the whole string
    // to be consumed rejects "12x", and overflow comes back as an error.
    if (*first == '+')
        ++first;
    const auto r = std::from_chars(first, s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseFloat(const std::string& s, float& out)
{
    if (s.empty())
        return false;
    const char* first = s.data();
    if (*first == '+')
        ++first;
    const auto r = std::from_chars(first, s.data() + s.size(), out);
    // from_chars reads "inf" and "nan" as text, so isfinite rejects them.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool ValidName(const wxString& text)
{
    if (text.empty())
        return false;
    // Control characters below 0x20 and DEL are refused; every other character, non-ASCII
    // included, passes.
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
        if (*it < 0x20 || *it == 0x7F)
            return false;
    return true;
}
} // namespace

const DeviceFields& PlotterFields()
{
    // A local static, built once on the first call, so the returned reference stays valid for the
    // rest of the program.
    static const DeviceFields fields = [] {
        using R = PLOTTERCONFIG;
        DeviceFields f;
        f.push_back(Text("Name", wxTRANSLATE("Name"), offsetof(R, m_szName), sizeof R::m_szName));
        f.push_back(Choice("Language", wxTRANSLATE("Language"), offsetof(R, m_nLanguage), Languages));
        f.push_back(Float("Width", wxTRANSLATE("Paper width (m)"), offsetof(R, m_fWidth), 0, 100, true));
        f.push_back(Float("BlockLength", wxTRANSLATE("Block length (m)"), offsetof(R, m_fBlockLength), 0, 1000, true));
        f.push_back(Int("Resolution", wxTRANSLATE("Resolution (dpi)"), offsetof(R, m_nResolution), 1, 100000));
        AddMachineFields<R>(f);
        f.push_back(Int("DrawPen", wxTRANSLATE("Draw pen"), offsetof(R, m_nDrawPen), 0, 999));
        f.push_back(Int("CutPen", wxTRANSLATE("Cut pen"), offsetof(R, m_nCutPen), 0, 999));
        f.push_back(
            Float("KnifeExtend", wxTRANSLATE("Knife extension (mm)"), offsetof(R, m_fKnifeExtend), 0, 100, false));
        return f;
    }();
    return fields;
}

const DeviceFields& ScrollCutFields()
{
    static const DeviceFields fields = [] {
        using R = SCROLLCUTCONFIG;
        DeviceFields f;
        f.push_back(Text("Name", wxTRANSLATE("Name"), offsetof(R, m_szName), sizeof R::m_szName));
        f.push_back(Choice("Language", wxTRANSLATE("Language"), offsetof(R, m_nLanguage), Languages));
        f.push_back(Float("Width", wxTRANSLATE("Cloth width (m)"), offsetof(R, m_fWidth), 0, 100, true));
        f.push_back(Float("BlockLength", wxTRANSLATE("Block length (m)"), offsetof(R, m_fBlockLength), 0, 1000, true));
        f.push_back(Int("Resolution", wxTRANSLATE("Resolution (dpi)"), offsetof(R, m_nResolution), 1, 100000));
        AddMachineFields<R>(f);
        f.push_back(Int("DrawPen", wxTRANSLATE("Draw pen"), offsetof(R, m_nDrawPen), 0, 899));
        f.push_back(Int("KnifePen", wxTRANSLATE("Knife pen"), offsetof(R, m_nKnifePen), 0, 899));
        f.push_back(Flag("CutSew", wxTRANSLATE("Cut along the seam line"), offsetof(R, m_bCutSew)));
        f.push_back(
            Float("KnifeExtend", wxTRANSLATE("Knife extension (mm)"), offsetof(R, m_fKnifeExtend), 0, 100, false));
        f.push_back(Float("DashLength", wxTRANSLATE("Dash length (mm)"), offsetof(R, m_fDashLength), 0, 10000, false));
        f.push_back(Float("GapLength", wxTRANSLATE("Gap length (mm)"), offsetof(R, m_fGapLength), 0, 10000, false));
        f.push_back(Int("CutSpeed", wxTRANSLATE("Knife speed"), offsetof(R, m_nCutSpeed), 0, Big));
        return f;
    }();
    return fields;
}

const DeviceFields& CutFields()
{
    static const DeviceFields fields = [] {
        using R = CUTCONFIG;
        DeviceFields f;
        f.push_back(Text("Name", wxTRANSLATE("Name"), offsetof(R, m_szName), sizeof R::m_szName));
        f.push_back(Choice("Language", wxTRANSLATE("Language"), offsetof(R, m_nLanguage), Languages));
        // The model index is checked against the current model list when it is parsed, not against
        // min and max.
        f.push_back(DeviceField{
            "Model", wxTRANSLATE("Model (cm)"), FieldKind::Model, offsetof(R, m_nModel), 4, 0, 0, false, {}});
        f.push_back(Int("Resolution", wxTRANSLATE("Resolution (dpi)"), offsetof(R, m_nResolution), 1, 100000));
        AddMachineFields<R>(f);
        f.push_back(Int("DrawTool", wxTRANSLATE("Draw tool"), offsetof(R, m_nDrawTool), 0, 999));
        f.push_back(Int("CutTool", wxTRANSLATE("Cut tool"), offsetof(R, m_nCutTool), 0, 999));
        f.push_back(
            Float("KnifeExtend", wxTRANSLATE("Knife extension (mm)"), offsetof(R, m_fKnifeExtend), 0, 100, false));
        f.push_back(Flag("SeparateCut", wxTRANSLATE("Cut notches and inner lines"), offsetof(R, m_bSeparateCut)));
        f.push_back(Flag("CutSew", wxTRANSLATE("Cut along the seam line"), offsetof(R, m_bCutSew)));
        f.push_back(Flag("Compensate", wxTRANSLATE("Knife compensation"), offsetof(R, m_bCompensate)));
        f.push_back(
            Float("CompensateWidth", wxTRANSLATE("Knife width (mm)"), offsetof(R, m_fCompensateWidth), 0, 100, false));
        return f;
    }();
    return fields;
}

const DeviceFields& LaserFields()
{
    static const DeviceFields fields = [] {
        using R = LASERCONFIG;
        DeviceFields f;
        f.push_back(Text("Name", wxTRANSLATE("Name"), offsetof(R, m_szName), sizeof R::m_szName));
        f.push_back(Float("TableWidth", wxTRANSLATE("Table width (mm)"), offsetof(R, m_fTableWidth), 0, 100000, true));
        f.push_back(
            Float("TableLength", wxTRANSLATE("Table length (mm)"), offsetof(R, m_fTableLength), 0, 100000, true));
        // A speed of 0 is refused, while a power of 0 is allowed.
        f.push_back(Int("CutSpeed", wxTRANSLATE("Cut speed (mm/s)"), offsetof(R, m_nCutSpeed), 1, 100000));
        f.push_back(Int("CutPower", wxTRANSLATE("Cut power (%)"), offsetof(R, m_nCutPower), 0, 100));
        f.push_back(Int("MarkSpeed", wxTRANSLATE("Mark speed (mm/s)"), offsetof(R, m_nMarkSpeed), 1, 100000));
        f.push_back(Int("MarkPower", wxTRANSLATE("Mark power (%)"), offsetof(R, m_nMarkPower), 0, 100));
        return f;
    }();
    return fields;
}

namespace {
// FieldFromText compares these texts with the std::to_string of the parsed number, so they must be
// plain decimals.
const std::vector<const char*> Bauds = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
const std::vector<const char*> Parities = {wxTRANSLATE("None"), wxTRANSLATE("Odd"), wxTRANSLATE("Even")};
const std::vector<const char*> Flows = {wxTRANSLATE("None"), wxTRANSLATE("XON/XOFF"), wxTRANSLATE("RTS/CTS")};

template <typename R> void AddLineFields(DeviceFields& f)
{
    f.push_back(IntChoice("Baud", wxTRANSLATE("Baud rate"), offsetof(R, m_nBaud), Bauds));
    f.push_back(IntChoice("DataBits", wxTRANSLATE("Data bits"), offsetof(R, m_nDataBits), {"7", "8"}));
    f.push_back(Choice("Parity", wxTRANSLATE("Parity"), offsetof(R, m_nParity), Parities));
    f.push_back(IntChoice("StopBits", wxTRANSLATE("Stop bits"), offsetof(R, m_nStopBits), {"1", "2"}));
    f.push_back(Choice("Flow", wxTRANSLATE("Flow control"), offsetof(R, m_nFlow), Flows));
}
} // namespace

const DeviceFields& PortFields()
{
    static const DeviceFields fields = [] {
        using R = DEVICEPORT;
        DeviceFields f;
        // A text field that holds the port name's raw bytes.
        f.push_back(DeviceField{
            "Port", wxTRANSLATE("Port"), FieldKind::Port, offsetof(R, m_szPort), sizeof R::m_szPort, 0, 0, false, {}});
        AddLineFields<R>(f);
        return f;
    }();
    return fields;
}

const DeviceFields& DigitFields()
{
    static const DeviceFields fields = [] {
        using R = DIGITCONFIG;
        DeviceFields f;
        // Only ports 1 to 15 are accepted.
        f.push_back(Int("Port", wxTRANSLATE("Port (COM)"), offsetof(R, m_nPort), 1, 15));
        AddLineFields<R>(f);
        f.push_back(Int("Resolution", wxTRANSLATE("Resolution (lpi)"), offsetof(R, m_nResolution), 1, 100000));
        return f;
    }();
    return fields;
}

wxString FieldToText(const void* record, const DeviceField& field)
{
    const char* base = static_cast<const char*>(record);
    switch (field.kind)
    {
    case FieldKind::Int:
    case FieldKind::Choice:
    case FieldKind::IntChoice:
    case FieldKind::Model:
        // Choices and models show their stored int, so DM/PL shows as its index "1", not as its
        // name.
        return wxString::Format(wxS("%d"), int(GetInt(record, field.offset)));
    case FieldKind::Float:
    {
        char buf[32];
        // to_chars gives the shortest text that reads back as the same float, 0.1f as "0.1", so
        // FieldFromText takes the text back unchanged.
        const auto r = std::to_chars(buf, buf + sizeof buf, GetFloat(record, field.offset));
        return wxString::FromAscii(buf, size_t(r.ptr - buf));
    }
    case FieldKind::Text:
        return FieldText(base + field.offset, field.size);
    case FieldKind::Flag:
        // Any nonzero byte shows as "1".
        return base[field.offset] ? wxS("1") : wxS("0");
    case FieldKind::Port:
    {
        const char* p = base + field.offset;
        const void* nul = std::memchr(p, 0, field.size);
        // Reads up to the first NUL, or the whole field when it has none.
        return wxString::FromUTF8(p, nul ? size_t(static_cast<const char*>(nul) - p) : field.size);
    }
    }
    return wxString();
}

bool FieldFromText(void* record, const DeviceField& field, const wxString& input)
{
    // Blanks at both ends are trimmed, so " 12 " parses. Any non-ASCII character turns into
    // several UTF-8 bytes, and the number parsers then fail on them.
    const wxString text = wxString(input).Trim(true).Trim(false);
    const std::string ascii(text.utf8_str());
    char* base = static_cast<char*>(record);
    switch (field.kind)
    {
    case FieldKind::Int:
    case FieldKind::Choice:
    {
        long long v = 0;
        // For Language, "2" exceeds the maximum of 1 and is refused.
        if (!ParseLong(ascii, v) || double(v) < field.min || double(v) > field.max)
            return false;
        SetInt(record, field.offset, int32_t(v));
        return true;
    }
    case FieldKind::IntChoice:
    {
        long long v = 0;
        if (!ParseLong(ascii, v))
            return false;
        // The comparison goes through the parsed value, so "09600" reads as 9600 and matches
        // "9600".
        for (const char* c : field.choices)
            if (std::to_string(v) == c)
            {
                SetInt(record, field.offset, int32_t(v));
                return true;
            }
        return false;
    }
    case FieldKind::Model:
    {
        long long v = 0;
        // The list is fetched on each call, so an index counts as valid only while the store has
        // that many models.
        if (!ParseLong(ascii, v) || v < 0 || v >= (long long)(CUTCONFIG::GetModels().size()))
            return false;
        SetInt(record, field.offset, int32_t(v));
        return true;
    }
    case FieldKind::Float:
    {
        float v = 0;
        // "0" is refused for Width, whose minimum is excluded, but accepted for KnifeExtend.
        if (!ParseFloat(ascii, v) || v < field.min || v > field.max || (field.minOpen && v <= field.min))
            return false;
        SetFloat(record, field.offset, v);
        return true;
    }
    case FieldKind::Text:
    {
        // The encoded name must leave a byte for the NUL: a 28-byte field holds at most 27 bytes
        // of GB18030.
        if (!ValidName(text) || CGb18030::Encode(text).size() > field.size - 1)
            return false;
        SetFieldText(base + field.offset, field.size, text);
        return true;
    }
    case FieldKind::Flag:
        // Only "0" and "1" themselves are accepted; "true" or "01" fails.
        if (ascii != "0" && ascii != "1")
            return false;
        base[field.offset] = ascii == "1" ? 1 : 0;
        return true;
    case FieldKind::Port:
    {
        // Takes a name that CSerialPort::IsComName accepts, or a path that starts with "/".
        if (!CSerialPort::IsComName(text) && !text.StartsWith(wxS("/")))
            return false;
        // An embedded NUL is refused because it would cut the name short when the field is read
        // back.
        if (ascii.size() > field.size - 1 || ascii.find('\0') != std::string::npos)
            return false;
        // The field is zeroed first so that nothing of a longer earlier name remains and a NUL
        // always follows the new one.
        std::memset(base + field.offset, 0, field.size);
        std::memcpy(base + field.offset, ascii.data(), ascii.size());
        return true;
    }
    }
    return false;
}
