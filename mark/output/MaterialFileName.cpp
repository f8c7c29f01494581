#include "mark/output/MaterialFileName.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "garvel/piece/Piece.h"

wxString CMaterialFileName::Text(const wxString& shown)
{
    static const wxString forbidden = wxS("\\/:*?\"<>|");
    wxString text;
    text.reserve(shown.length());
    for (wxUniChar c : shown)
    {
        const bool control = c < 32 || (c >= 127 && c < 160);
        text += control || forbidden.Find(c) != wxNOT_FOUND ? wxUniChar('_') : c;
    }
    return text;
}

wxArrayString CMaterialFileName::Texts(const std::vector<Material>& materials)
{
    // The materials in the order of their shown texts, materials shown alike
    // in the order of their names, equal ones in the order given.
    std::vector<size_t> order(materials.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&materials](size_t a, size_t b) {
        const Material &x = materials[a], &y = materials[b];
        return x.shown != y.shown ? x.shown < y.shown : x.name < y.name;
    });
    // Texts that differ in letter case only are one name on many file
    // systems: they are grouped, and a number is taken, by the text in
    // small letters.
    std::map<wxString, std::vector<size_t>> byText;
    for (size_t i : order)
        byText[Text(materials[i].shown).Lower()].push_back(i);

    std::vector<wxString> texts(materials.size());
    std::set<wxString> taken;
    std::vector<size_t> others;
    for (const auto& group : byText)
    {
        const std::vector<size_t>& members = group.second;
        auto plain = std::find_if(members.begin(), members.end(),
                                  [&](size_t i) { return materials[i].name == Text(materials[i].shown); });
        if (plain == members.end())
            plain = members.begin();
        texts[*plain] = Text(materials[*plain].shown);
        taken.insert(group.first);
        for (size_t i : members)
            if (i != *plain)
                others.push_back(i);
    }
    for (size_t i : others)
    {
        const wxString text = Text(materials[i].shown);
        for (int n = 2;; ++n)
        {
            const wxString numbered = wxString::Format(wxS("%s(%d)"), text, n);
            if (taken.insert(numbered.Lower()).second)
            {
                texts[i] = numbered;
                break;
            }
        }
    }
    wxArrayString out;
    for (const wxString& text : texts)
        out.Add(text);
    return out;
}

wxArrayString CMaterialFileName::Texts(const wxArrayString& names)
{
    std::vector<Material> materials;
    for (const wxString& name : names)
        materials.push_back({name, CPiece::ShownMaterial(name)});
    return Texts(materials);
}

wxArrayString CMaterialFileName::Texts(const wxArrayString& run, const wxArrayString& task)
{
    // Each material of the run takes an entry of the task of its name that
    // no other has taken, so that a name given twice stays two entries and
    // gets two texts.
    wxArrayString all(task);
    std::vector<bool> used(all.size(), false);
    std::vector<size_t> entry;
    for (const wxString& material : run)
    {
        size_t j = 0;
        while (j < all.size() && (used[j] || all[j] != material))
            ++j;
        if (j == all.size())
        {
            all.Add(material);
            used.push_back(false);
        }
        used[j] = true;
        entry.push_back(j);
    }
    const wxArrayString texts = Texts(all);
    wxArrayString out;
    for (size_t j : entry)
        out.Add(texts[j]);
    return out;
}
