/*
 * Checks how settings travel from the text of a config file into the variable manager and back out
 * through its lookups. The loader is given only a path, so what it reads reaches the fixture's
 * manager through shared state, and that manager must exist before Load is called.
 */
#include "app/base/ConsoleVariables.h"
#include "support/TestKit.h"

#include <gtest/gtest.h>

namespace {

struct Vars : ::testing::Test {
    kit::TempDataRoot root;
    CVariableManagerClass mgr;
    // A failed ASSERT here leaves Load but not the test that called it.
    void Load(const std::string& text) {
        std::string path = root.WriteFile("config.cfg", text);
        ASSERT_TRUE(CConfigLoader().LoadConfigFile(path.c_str()));
    }
};

}  // namespace

TEST_F(Vars, FileValueWinsOverDefaultWhileGlobalKeepsDefault) {
    // The file has to be loaded before the defaults are registered for its 5000 to win. g_cvRate
    // still holds 2500, so code that reads the global directly does not see the file's value.
    Load("setvariable rate 5000\n");
    RegisterCVariable();
    EXPECT_EQ(mgr.GetValue("rate"), 5000.0);
    ASSERT_NE(g_cvRate, nullptr);
    EXPECT_STREQ(g_cvRate->m_text, "2500");
    EXPECT_FLOAT_EQ(g_cvRate->m_value, 2500.0f);
    EXPECT_STREQ(mgr.GetString("cl_forwardspeed"), "600.000000");
    EXPECT_EQ(mgr.GetValue("WINDOWFULLSCREEN"), 1.0);
}

TEST_F(Vars, FirstDefinitionInFileWinsAndNamesAreCaseSensitive) {
    // Words are separated by any white space, so two definitions can share a line.
    Load("# comment words are skipped\nsetvariable x 1 setvariable x 2\nsetvariable localmode 1\n");
    EXPECT_EQ(mgr.GetValue("x"), 1.0);
    EXPECT_EQ(mgr.Find("LOCALMODE"), nullptr);
    EXPECT_EQ(mgr.GetValue("localmode"), 1.0);
}

TEST_F(Vars, TruncatedFileKeepsWhatCameBefore) {
    Load("setvariable a 3 setvariable b");
    EXPECT_EQ(mgr.GetValue("a"), 3.0);
    EXPECT_EQ(mgr.Find("b"), nullptr);
}

// Whatever the bytes hold, the walk ends at their end: NULs end a word as in a C string, words
// longer than 1023 bytes are cut into pieces, and a device or folder in the file's place is refused.
TEST_F(Vars, AnyBytesEndAtTheEndOfTheFile) {
    // The length 21 is given because the literal holds NULs and would otherwise end at the first.
    // The name "n\0x" reads as "n". Of the 1500 v's the first 1023 become the value, and the 477
    // left over are a word of their own.
    Load(std::string("setvariable n\0x 7\0\0\0 ", 21) + std::string(3000, 'w') + "\tsetvariable\vlong " +
         std::string(1500, 'v') + "\fsetvariable");
    EXPECT_EQ(mgr.GetValue("n"), 7.0);
    ASSERT_NE(mgr.Find("long"), nullptr);
    EXPECT_EQ(std::string(mgr.GetString("long")), std::string(1023, 'v'));
    for (const std::string& path : {std::string("/dev/zero"), root.Path()}) {
        EXPECT_FALSE(CConfigLoader().LoadConfigFile(path.c_str())) << path;
    }
}

TEST_F(Vars, MissingFileDefinesNothing) {
    EXPECT_FALSE(CConfigLoader().LoadConfigFile((root.Path() + "/none.cfg").c_str()));
    EXPECT_EQ(mgr.Count(), 0u);
}

TEST_F(Vars, UnknownNamesReadAsZeroAndEmpty) {
    EXPECT_EQ(mgr.GetValue("nothing"), 0.0);
    EXPECT_STREQ(mgr.GetString("nothing"), "");
    EXPECT_EQ(mgr.Find("nothing"), nullptr);
}

TEST_F(Vars, SetFloatFormatsSixDecimalsAndGetValueReadsTheText) {
    mgr.SetFloat("WINDOWMODE", 1);
    EXPECT_STREQ(mgr.GetString("WINDOWMODE"), "1.000000");
    mgr.Find("WINDOWMODE")->m_value = 7.0f;  // direct writes do not change what GetValue answers
    EXPECT_EQ(mgr.GetValue("WINDOWMODE"), 1.0);
    mgr.SetVariable("WINDOWMODE", "12abc");
    EXPECT_EQ(mgr.GetValue("WINDOWMODE"), 12.0);
}

TEST_F(Vars, DuplicateRegistrationIsRefused) {
    // An accepted variable must stay valid while the manager refers to it, hence new; the refused
    // one can sit on the stack, which is gone before mgr is.
    auto* first = new CVariable("n", "1");
    CVariable second("n", "2");
    EXPECT_TRUE(mgr.Register(first));
    EXPECT_FALSE(mgr.Register(&second));
    EXPECT_EQ(mgr.GetValue("n"), 1.0);
}
