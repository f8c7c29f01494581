#include "output/FontTable.h"

namespace {
const wchar_t* const kSans = L"DejaVu Sans";
const wchar_t* const kSerif = L"DejaVu Serif";
const wchar_t* const kMono = L"DejaVu Sans Mono";
const wchar_t* const kHei = L"WenQuanYi Zen Hei";
const wchar_t* const kHeiMono = L"WenQuanYi Zen Hei Mono";

struct Entry
{
    const wchar_t* windowsFace;
    const wchar_t* latin;
    const wchar_t* cjk;
};

// Only one Chinese face ships with the suite (a Hei, sans serif), so the
// Song, Kai and Fang Song faces all land on it; their Latin letters go to
// the sans serif face except where the Windows face is a Latin serif or a
// fixed-pitch face, whose column widths a layout may count on.
const Entry kTable[] = {
    {L"宋体", kSans, kHei},
    {L"SimSun", kSans, kHei},
    {L"新宋体", kMono, kHeiMono},
    {L"NSimSun", kMono, kHeiMono},
    {L"黑体", kSans, kHei},
    {L"SimHei", kSans, kHei},
    {L"楷体", kSans, kHei},
    {L"楷体_GB2312", kSans, kHei},
    {L"KaiTi", kSans, kHei},
    {L"仿宋", kSans, kHei},
    {L"仿宋_GB2312", kSans, kHei},
    {L"FangSong", kSans, kHei},
    {L"隶书", kSans, kHei},
    {L"LiSu", kSans, kHei},
    {L"幼圆", kSans, kHei},
    {L"YouYuan", kSans, kHei},
    {L"微软雅黑", kSans, kHei},
    {L"Microsoft YaHei", kSans, kHei},
    {L"等线", kSans, kHei},
    {L"DengXian", kSans, kHei},
    {L"Arial", kSans, kHei},
    {L"Tahoma", kSans, kHei},
    {L"Verdana", kSans, kHei},
    {L"Segoe UI", kSans, kHei},
    {L"Calibri", kSans, kHei},
    {L"MS Sans Serif", kSans, kHei},
    {L"Microsoft Sans Serif", kSans, kHei},
    {L"MS Shell Dlg", kSans, kHei},
    {L"MS Shell Dlg 2", kSans, kHei},
    {L"Times New Roman", kSerif, kHei},
    {L"Georgia", kSerif, kHei},
    {L"Cambria", kSerif, kHei},
    {L"Courier New", kMono, kHeiMono},
    {L"Courier", kMono, kHeiMono},
    {L"Consolas", kMono, kHeiMono},
    {L"Lucida Console", kMono, kHeiMono},
};
} // namespace

CFontTable::Families CFontTable::Resolve(const wxString& windowsFace)
{
    wxString name = windowsFace;
    name.Trim(true).Trim(false);
    if (name.StartsWith("@"))
        name.Remove(0, 1);
    if (name.empty())
        name = DefaultFace();
    for (const Entry& e : kTable)
    {
        if (name.IsSameAs(e.windowsFace, false))
            return Families{e.latin, e.cjk};
    }
    return Families{name, kHei};
}

wxString CFontTable::DefaultFace()
{
    return L"宋体";
}
