// The text that stands for a material in a file name, alone and among the
// materials of one output.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mark/output/MaterialFileName.h"

namespace {
wxArrayString Strings(const std::vector<const char*>& texts)
{
    wxArrayString out;
    for (const char* t : texts)
        out.Add(wxString::FromUTF8(t));
    return out;
}
} // namespace

TEST(MaterialFileNameTest, CharactersAFileNameCannotHoldBecomeUnderscores)
{
    const struct
    {
        const char* material;
        const char* text;
    } cases[] = {
        {"Cloth", "Cloth"},
        {"面料 65% (blue) #2.a", "面料 65% (blue) #2.a"},
        {"T/C", "T_C"},
        {"T\\C", "T_C"},
        {"a:b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"tab\there\nDEL\x7f", "tab_here_DEL_"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMaterialFileName::Text(wxString::FromUTF8(c.material)), wxString::FromUTF8(c.text)) << c.material;
}

// Materials whose texts clash get distinct ones, the plain text to the one
// named so, and the same whatever their order.
TEST(MaterialFileNameTest, MaterialsOfOneOutputGetTextsNoTwoAlike)
{
    const struct
    {
        std::vector<const char*> materials, texts;
    } cases[] = {
        {{"T/C", "Cloth"}, {"T_C", "Cloth"}},
        {{"T/C", "T_C"}, {"T_C(2)", "T_C"}},
        {{"T_C", "T/C"}, {"T_C", "T_C(2)"}},
        // Without a plain one, the first by name keeps the text.
        {{"T\\C", "T/C"}, {"T_C(2)", "T_C"}},
        // A number is passed over where another material has that text.
        {{"T/C", "T_C(2)", "T_C"}, {"T_C(3)", "T_C(2)", "T_C"}},
        {{"T\\C", "T_C", "T/C"}, {"T_C(3)", "T_C", "T_C(2)"}},
        {{"A", "A"}, {"A", "A(2)"}},
        // Texts that differ in letter case only are one name on a memory
        // stick or a share; names without a clash keep their letters.
        {{"cloth", "Cloth"}, {"cloth(2)", "Cloth"}},
        {{"Lining material", "lining material", "Red"}, {"Lining material", "lining material(2)", "Red"}},
        {{"T/c", "t_C"}, {"T_c(2)", "t_C"}},
        {{"a", "A(2)", "A"}, {"a(3)", "A(2)", "A"}},
        {{"CLOTH", "Blue"}, {"CLOTH", "Blue"}},
    };
    for (const auto& c : cases)
    {
        const wxArrayString materials = Strings(c.materials);
        EXPECT_EQ(CMaterialFileName::Texts(materials), Strings(c.texts)) << wxJoin(materials, ' ');
    }
}

// A material keeps its text whichever materials of its task are in the
// run: the numbers are decided over all of them.
TEST(MaterialFileNameTest, MaterialsOfARunKeepTheirTextsAmongTheTask)
{
    const std::vector<const char*> task = {"T_C", "T/C", "cloth", "Cloth", "Red"};
    const struct
    {
        std::vector<const char*> run, texts;
    } cases[] = {
        {{"T/C"}, {"T_C(2)"}},
        {{"T_C"}, {"T_C"}},
        {{"T/C", "T_C"}, {"T_C(2)", "T_C"}},
        {{"cloth"}, {"cloth(2)"}},
        {{"Red", "Cloth"}, {"Red", "Cloth"}},
        // One not among the task's is decided with them.
        {{"red", "T/C"}, {"red(2)", "T_C(2)"}},
        {{}, {}},
    };
    for (const auto& c : cases)
    {
        const wxArrayString run = Strings(c.run);
        EXPECT_EQ(CMaterialFileName::Texts(run, Strings(task)), Strings(c.texts)) << wxJoin(run, ' ');
    }
    // Two markers shown alike (a welt's lining beside a user's material of
    // the same name) are two names, whether the task lists the name twice or
    // once.
    const wxArrayString twice = Strings({"Lining", "Lining"});
    EXPECT_EQ(CMaterialFileName::Texts(twice, twice), Strings({"Lining", "Lining(2)"}));
    EXPECT_EQ(CMaterialFileName::Texts(twice, Strings({"Lining"})), Strings({"Lining", "Lining(2)"}));
}
