// The text that stands for a material in a file name, alone and among the
// materials of one output.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "garvel/piece/Piece.h"
#include "mark/output/MaterialFileName.h"
#include "tests/support/MessageCatalogue.h"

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
    // A name given twice in the run is two materials and two names,
    // whether the task lists it twice or once.
    const wxArrayString twice = Strings({"Lining", "Lining"});
    EXPECT_EQ(CMaterialFileName::Texts(twice, twice), Strings({"Lining", "Lining(2)"}));
    EXPECT_EQ(CMaterialFileName::Texts(twice, Strings({"Lining"})), Strings({"Lining", "Lining(2)"}));
}

// Materials shown alike are two materials: a welt's "里料", shown "Lining
// material" in English, beside a user's own "Lining material". The user's,
// whose own name is the text, keeps it; the welt's gets "(2)", whatever the
// order, and in every run of the task whichever of them are in it.
TEST(MaterialFileNameTest, MaterialsShownAlikeKeepTwoTextsOfTheirOwn)
{
    using Material = CMaterialFileName::Material;
    const Material welt{wxString::FromUTF8("里料"), wxS("Lining material")};
    const Material own{wxS("Lining material"), wxS("Lining material")};
    const Material cloth{wxS("Cloth"), wxS("Cloth")};
    EXPECT_EQ(CMaterialFileName::Texts({welt, own}), Strings({"Lining material(2)", "Lining material"}));
    EXPECT_EQ(CMaterialFileName::Texts({own, welt}), Strings({"Lining material", "Lining material(2)"}));
    EXPECT_EQ(CMaterialFileName::Texts({cloth, welt}), Strings({"Cloth", "Lining material"}));
    // Shown in other letter case, or with a character a file name cannot
    // hold, the same.
    const Material small{wxS("lining material"), wxS("lining material")};
    EXPECT_EQ(CMaterialFileName::Texts({welt, small}), Strings({"Lining material(2)", "lining material"}));
    const Material weltSlash{wxString::FromUTF8("里料"), wxS("T/C")};
    const Material tc{wxS("T_C"), wxS("T_C")};
    EXPECT_EQ(CMaterialFileName::Texts({weltSlash, tc}), Strings({"T_C(2)", "T_C"}));

    // By name, each shown as the program shows it.
    ScopedTranslations english(wxS("vestra"), {{"material\x04里料", "Lining material"}});
    ASSERT_TRUE(english.Loaded());
    ASSERT_EQ(CPiece::ShownMaterial(CPiece::WeltMaterial()), wxS("Lining material"));
    const wxArrayString task = Strings({"里料", "Cloth", "Lining material"});
    const struct
    {
        std::vector<const char*> run, texts;
    } cases[] = {
        {{"里料"}, {"Lining material(2)"}},
        {{"Lining material"}, {"Lining material"}},
        {{"Lining material", "里料"}, {"Lining material", "Lining material(2)"}},
        {{"里料", "Cloth"}, {"Lining material(2)", "Cloth"}},
    };
    for (const auto& c : cases)
    {
        const wxArrayString run = Strings(c.run);
        EXPECT_EQ(CMaterialFileName::Texts(run, task), Strings(c.texts)) << wxJoin(run, ' ');
    }
    // Without the user's own, the welt's keeps the plain text.
    EXPECT_EQ(CMaterialFileName::Texts(Strings({"里料"}), Strings({"里料", "Cloth"})), Strings({"Lining material"}));
}
