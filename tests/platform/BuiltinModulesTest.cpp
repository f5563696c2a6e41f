/*
 * Tests that LoadLibraryW, GetModuleHandleW, GetProcAddressW and FreeLibrary answer from modules
 * registered inside the process, never from files. SetUp registers testshell.dll with two
 * procedures of different signatures, and TearDown clears its absent mark, so a test that marks it
 * absent, or fails half-way, leaves it loadable for the next. Module names ignore case and may
 * leave out .dll, while procedure names must match exactly. Each load counts, and a handle works
 * until every load of it is freed.
 */
#include "platform/process.h"
#include "platform/system.h"

#include <gtest/gtest.h>

#include "process/BuiltinModules.h"

namespace {

int answerSeven() {
    return 7;
}
BOOL takesArguments(HWND, int value) {
    return value > 0;
}

class BuiltinModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Procedures of any signature go in; a caller casts the FARPROC back to the procedure's
        // real type before calling it.
        platform::registerBuiltinModule(u"testshell.dll",
                                        {{u"AnswerSeven", answerSeven}, {u"TakesArguments", takesArguments}});
    }
    void TearDown() override { platform::setBuiltinModuleAbsent(u"testshell.dll", false); }
};

TEST_F(BuiltinModulesTest, ARegisteredModuleLoadsAndAnswersItsProcedures) {
    HMODULE module = LoadLibraryW(u"testshell.dll");
    ASSERT_NE(module, nullptr);
    // A handle below 0x10000 would look like a MAKEINTRESOURCE value rather than a pointer.
    EXPECT_GE(reinterpret_cast<uintptr_t>(module), 0x10000u);
    FARPROC proc = GetProcAddressW(module, u"AnswerSeven");
    ASSERT_NE(proc, nullptr);
    EXPECT_EQ(reinterpret_cast<int (*)()>(proc)(), 7);
    auto takes = reinterpret_cast<BOOL (*)(HWND, int)>(GetProcAddressW(module, u"TakesArguments"));
    ASSERT_NE(takes, nullptr);
    EXPECT_TRUE(takes(nullptr, 3));
    EXPECT_EQ(GetProcAddressW(module, u"answerseven"), nullptr) << "procedure names are exact";
    EXPECT_EQ(GetProcAddressW(module, u"Missing"), nullptr);
    // Read straight after the failed lookup of Missing, before the next calls may set the error
    // again.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(GetProcAddressW(module, MAKEINTRESOURCEW(1)), nullptr);
    EXPECT_EQ(GetProcAddressW(module, nullptr), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(BuiltinModulesTest, ModuleNamesIgnoreCaseAndImplyDll) {
    HMODULE a = LoadLibraryW(u"TESTSHELL.DLL");
    HMODULE b = LoadLibraryW(u"testshell");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(GetModuleHandleW(u"TestShell.dll"), a);
    FreeLibrary(a);
    FreeLibrary(b);
}

TEST_F(BuiltinModulesTest, NoFileIsEverLoaded) {
    // A path or a plain file name never loads, even one whose last part is the registered name.
    for (LPCWSTR name : {u"nosuch.dll", u"./testshell.dll", u"/usr/lib/testshell.dll",
                         u"\\Windows\\testshell.dll", u"libc.so.6", u""}) {
        EXPECT_EQ(LoadLibraryW(name), nullptr);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    }
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
}

TEST_F(BuiltinModulesTest, AnAbsentModuleFailsToLoadAndFreeingNothingIsHarmless) {
    platform::setBuiltinModuleAbsent(u"testshell.dll", true);
    HMODULE module = LoadLibraryW(u"testshell.dll");
    EXPECT_EQ(module, nullptr);
    // The absent mark is found under the module's name, so TestShell without .dll finds it.
    EXPECT_TRUE(platform::isBuiltinModuleAbsent(u"TestShell"));
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(GetProcAddressW(module, u"AnswerSeven"), nullptr);
    platform::setBuiltinModuleAbsent(u"testshell.dll", false);
    EXPECT_NE(LoadLibraryW(u"testshell.dll"), nullptr);
    FreeLibrary(GetModuleHandleW(u"testshell.dll"));
}

TEST_F(BuiltinModulesTest, AHandleGoesStaleOnceEveryLoadIsFreed) {
    HMODULE first = LoadLibraryW(u"testshell.dll");
    HMODULE second = LoadLibraryW(u"testshell.dll");
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_NE(GetProcAddressW(second, u"AnswerSeven"), nullptr) << "still loaded once";
    EXPECT_TRUE(FreeLibrary(second));
    // Once both loads are freed, the first handle answers nothing and cannot be freed again.
    EXPECT_EQ(GetProcAddressW(first, u"AnswerSeven"), nullptr);
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetModuleHandleW(u"testshell.dll"), nullptr);
    HMODULE again = LoadLibraryW(u"testshell.dll");
    EXPECT_NE(again, first) << "a reloaded module gets a new handle";
    FreeLibrary(again);
}

} // namespace
