// What the store finds at its file's name and cannot use, links among it, and the folder around it.
#include "RegistryTestSupport.h"

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace registrytest;

TEST_F(Registry, TheDamagedFileIsKeptAtTheNextWriteNeverOverAnEarlierKeptCopy) {
    const std::string first = "[HKEY_CURRENT_USER\\SOFTWARE]\ngarbage\n";
    const std::string second = "[HKEY_CURRENT_USER\\SOFTWARE]\nmore garbage\n";
    writeText(file(), first);
    testing::internal::CaptureStderr();
    write(u"Data", pattern(24));
    EXPECT_EQ(readText(home_ / "registry.reg.bad"), first);

    writeText(file(), second);
    platform::registryReload();
    write(u"Data", pattern(24, 3));
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(readText(home_ / "registry.reg.bad"), first);
    EXPECT_EQ(readText(home_ / "registry.reg.bad.1"), second);
    EXPECT_NE(error.find("kept as " + (home_ / "registry.reg.bad.1").string()), std::string::npos) << error;
    platform::registryReload();
    EXPECT_EQ(read(u"Data"), pattern(24, 3));
}

TEST_F(Registry, AFolderInPlaceOfTheFileIsReportedAndMovedAsideAtTheNextWrite) {
    fs::create_directory(file());
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(u"Data"), std::nullopt);
    write(u"Data", pattern(24));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(file().string()), std::string::npos);
    EXPECT_TRUE(fs::is_directory(home_ / "registry.reg.bad"));
    platform::registryReload();
    EXPECT_EQ(read(u"Data"), pattern(24));
}

TEST_F(Registry, ALinkAtATemporaryNameIsNeverFollowed) {
    const fs::path outside = root_ / "outside.txt";
    writeText(outside, "keep me");
    fs::create_symlink(outside, home_ / "registry.reg.tmp");
    write(u"Data", pattern(24));
    EXPECT_EQ(readText(outside), "keep me");
    EXPECT_NE(readText(file()).find("\"Data\""), std::string::npos);
}

TEST_F(Registry, ALinkedSettingsFileIsWrittenThroughAndStaysALinkAndItsTargetKeepsItsMode) {
    const fs::path elsewhere = root_ / "dotfiles";
    fs::create_directory(elsewhere);
    writeText(elsewhere / "nomlet2.reg",
              "[HKEY_CURRENT_USER\\SOFTWARE\\BrakkelGames\\Nomlet2]\n\"old\"=hex:05\n");
    ASSERT_EQ(chmod((elsewhere / "nomlet2.reg").c_str(), 0644), 0);
    fs::create_symlink(elsewhere / "nomlet2.reg", file());
    write(u"Data", pattern(24));
    EXPECT_TRUE(fs::is_symlink(file()));
    struct stat info;
    ASSERT_EQ(stat((elsewhere / "nomlet2.reg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u) << "the target keeps the mode its owner gave it";
    std::string text = readText(elsewhere / "nomlet2.reg");
    EXPECT_NE(text.find("\"old\"=hex:05"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Data\""), std::string::npos) << text;
    platform::registryReload();
    EXPECT_EQ(read(u"old"), (std::vector<BYTE>{5}));
}

// A link with a second name says nothing of who put it where it stands, so it was put there by whoever
// may write into its folder: in the user's own settings folder, that is the user, and it is followed.
TEST_F(Registry, ALinkWithASecondNameInTheUsersOwnFolderIsTheirsAndWrittenThrough) {
    const fs::path elsewhere = root_ / "dotfiles";
    fs::create_directory(elsewhere);
    writeText(elsewhere / "nomlet2.reg",
              "[HKEY_CURRENT_USER\\SOFTWARE\\BrakkelGames\\Nomlet2]\n\"old\"=hex:05\n");
    ASSERT_EQ(chmod(home_.c_str(), 0755), 0);
    fs::create_symlink(elsewhere / "nomlet2.reg", file());
    ASSERT_EQ(linkat(AT_FDCWD, file().c_str(), AT_FDCWD, (home_ / "second").c_str(), 0), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(u"old"), (std::vector<BYTE>{5}));
    write(u"Data", pattern(24));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(fs::is_symlink(file()));
    EXPECT_NE(readText(elsewhere / "nomlet2.reg").find("\"Data\""), std::string::npos);
}

// A dotfiles manager may link to a file it has not made yet: the first save makes it, owner-only as a
// new store is, and the link stays.
TEST_F(Registry, ALinkToAFileNotMadeYetIsWrittenThroughAndTheFileIsMadeOwnerOnly) {
    struct Case {
        const char* name;
        bool absolute;
        bool throughASecondLink;
    };
    const Case cases[] = {
        {"absolute", true, false},
        {"relative", false, false},
        {"relative-through-a-second-link", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = root_ / c.name;
        fs::create_directories(root / "home");
        fs::create_directory(root / "dotfiles");
        const fs::path target = root / "dotfiles" / "nomlet2.reg";
        fs::path to = c.absolute ? target : fs::path("../dotfiles/nomlet2.reg");
        if (c.throughASecondLink) {
            fs::create_symlink(to, root / "home" / "middle");
            to = "middle";
        }
        fs::create_symlink(to, root / "home" / "registry.reg");
        useHome(root / "home");
        testing::internal::CaptureStderr();
        write(u"Data", pattern(24));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(fs::is_symlink(file()));
        struct stat info;
        ASSERT_EQ(lstat(target.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_NE(readText(target).find("\"Data\""), std::string::npos);
        platform::registryReload();
        EXPECT_EQ(read(u"Data"), pattern(24));
    }
}

// A link at the store is followed only when the running user made it, and every link after it, and it
// ends at a file of theirs or at nothing yet in a folder of theirs. Any other is set aside like a file
// that cannot be used, the settings are saved in the folder, and nothing where it led is made, changed
// or kept aside. Root, who runs these tests, is no exception.
TEST_F(Registry, ALinkTheUserDidNotMakeOrCannotUseIsSetAsideAndNothingWhereItLedIsTouched) {
    constexpr uid_t kOtherUser = 65534; // nobody
    enum class End { File, Nothing, MissingFolder, Fifo };
    struct Case {
        const char* name;
        const char* why;             // what the message says of the link
        End end;                     // what the link leads to
        std::optional<uid_t> linker; // who made the link, when not the running user
        std::optional<uid_t> owner;  // whose the file or the folder it leads to is, when not the user's
        bool throughAMiddleLink;     // by way of a second link, made by linker
    };
    const Case cases[] = {
        {"another user's link", "is a link another user made", End::File, kOtherUser, std::nullopt, false},
        {"a link to another user's file", "is a link to a file of another user", End::File, std::nullopt,
         kOtherUser, false},
        {"a link to nothing in another user's folder", "is a link into a folder of another user",
         End::Nothing, std::nullopt, kOtherUser, false},
        {"a link through another user's link", "is a link through a link another user made", End::File,
         kOtherUser, std::nullopt, true},
        {"a link into a missing folder", "is a link that leads nowhere", End::MissingFolder, std::nullopt,
         std::nullopt, false},
        {"a link to a FIFO", "is a link to something that is not a settings file", End::Fifo, std::nullopt,
         std::nullopt, false},
    };
    int needRoot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if ((c.linker || c.owner) && geteuid() != 0) {
            ++needRoot;
            continue;
        }
        const fs::path home = root_ / c.name / "home";
        const fs::path outside = root_ / c.name / "outside";
        fs::create_directories(home);
        fs::create_directories(outside);
        const fs::path target = (c.end == End::MissingFolder ? outside / "missing" : outside) / "nomlet2.reg";
        const std::string old = "[HKEY_CURRENT_USER\\SOFTWARE\\BrakkelGames\\Nomlet2]\n\"old\"=hex:05\n";
        if (c.end == End::Fifo) {
            ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
        }
        if (c.end == End::File)
            writeText(target, old);
        if (c.owner) {
            ASSERT_EQ(chown((c.end == End::Nothing ? outside : target).c_str(), *c.owner, *c.owner), 0);
        }
        fs::path link = home / "registry.reg";
        if (c.throughAMiddleLink) {
            fs::create_symlink("middle", link);
            link = home / "middle";
        }
        fs::create_symlink(target, link);
        if (c.linker) {
            ASSERT_EQ(lchown(link.c_str(), *c.linker, *c.linker), 0);
        }
        const std::vector<std::string> before = testsupport::entriesOf(outside);
        useHome(home);

        testing::internal::CaptureStderr();
        EXPECT_EQ(read(u"old"), std::nullopt) << "read through the link";
        write(u"Data", pattern(24));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(file().string() + " " + c.why), std::string::npos) << said;
        EXPECT_NE(said.find("moved aside to " + (home / "registry.reg.bad").string()), std::string::npos)
            << said;
        EXPECT_EQ(said.find("cannot"), std::string::npos) << said;
        EXPECT_TRUE(fs::is_symlink(home / "registry.reg.bad"));
        struct stat store {};
        ASSERT_EQ(lstat(file().c_str(), &store), 0);
        EXPECT_TRUE(S_ISREG(store.st_mode));
        EXPECT_EQ(store.st_mode & 0777, 0600u);
        EXPECT_EQ(testsupport::entriesOf(outside), before) << "something made or moved where the link led";
        if (c.end == End::File) {
            EXPECT_EQ(readText(target), old);
        }
        platform::registryReload();
        EXPECT_EQ(read(u"Data"), pattern(24));
    }
    if (needRoot > 0)
        GTEST_SKIP() << needRoot << " cases need root to make files of another user";
}

TEST_F(Registry, AFifoInPlaceOfTheFileNeitherHangsTheStartNorIsWrittenInto) {
    ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(read(u"Data"), std::nullopt);
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("is not a settings file"), std::string::npos) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    testing::internal::CaptureStderr();
    write(u"Data", pattern(24));
    testing::internal::GetCapturedStderr();
    struct stat info;
    ASSERT_EQ(lstat((home_ / "registry.reg.bad").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    platform::registryReload();
    EXPECT_EQ(read(u"Data"), pattern(24));
}

TEST_F(Registry, AnUnusableStoreAndASaveThatFailsAreEachReportedOnceHoweverOftenASaveIsTried) {
    fs::create_symlink("registry.reg", file()); // a link to itself
    ChangedFileCalls calls;
    calls->retryAfter = std::chrono::milliseconds(0);
    calls->rename = [](int, const char*, const char*) {
        errno = EIO;
        return -1;
    };
    testing::internal::CaptureStderr();
    for (int i = 0; i < 50; ++i) {
        write(u"Data", pattern(24, static_cast<BYTE>(i)));
        EXPECT_NE(platform::RegistryStore::instance().save(), ERROR_SUCCESS);
    }
    std::string error = testing::internal::GetCapturedStderr();
    // What is wrong with the file, that it was moved aside and that the settings cannot be saved: once
    // each.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 3) << error;
    EXPECT_NE(error.find("leads nowhere"), std::string::npos) << error;
    EXPECT_NE(error.find("moved aside"), std::string::npos) << error;
    EXPECT_NE(error.find("cannot save settings"), std::string::npos) << error;
}

// The store works inside the folder it opened at its first use: whatever is done to the folder's path
// meanwhile, the saves go on into that folder and nothing is made at the path.
TEST_F(Registry, AFolderMovedOrSwappedForALinkWhileInUseIsStillTheOneSavedInto) {
    struct Case {
        const char* name;
        bool linkLeftAtThePath;
    };
    for (const Case& c : {Case{"moved", false}, Case{"moved-and-a-link-left", true}}) {
        SCOPED_TRACE(c.name);
        const fs::path moved = root_ / (std::string(c.name) + "-elsewhere");
        const fs::path other = root_ / (std::string(c.name) + "-other");
        useHome(root_ / c.name);
        write(u"Data", pattern(24));
        fs::rename(home_, moved);
        if (c.linkLeftAtThePath) {
            fs::create_directory(other);
            fs::create_directory_symlink(other, home_);
        }
        testing::internal::CaptureStderr();
        write(u"later", {2});
        EXPECT_EQ(platform::RegistryStore::instance().save(), ERROR_SUCCESS);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(fs::exists(home_), c.linkLeftAtThePath);
        if (c.linkLeftAtThePath) {
            EXPECT_TRUE(fs::is_empty(other));
        }
        useHome(moved);
        EXPECT_EQ(read(u"Data"), pattern(24));
        EXPECT_EQ(read(u"later"), (std::vector<BYTE>{2}));
    }
}

// The store is the player's own file, 0600, whatever mode the file it replaces had (one without read
// and write for its owner would shut the player out of the next run). A linked file elsewhere may be
// meant for others to read and keeps its mode, unless that mode shuts its owner out.
TEST_F(Registry, ASavedStoreIsOwnerOnlyAndALinkedOneKeepsItsModeUnlessItShutsTheOwnerOut) {
    struct Case {
        const char* name;
        bool linked;
        mode_t before;
        mode_t after;
    };
    const Case cases[] = {
        {"own-000", false, 0000, 0600},   {"own-644", false, 0644, 0600},   {"linked-644", true, 0644, 0644},
        {"linked-444", true, 0444, 0600}, {"linked-200", true, 0200, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root_ / c.name;
        fs::create_directories(folder / "dotfiles");
        const fs::path stored = c.linked ? folder / "dotfiles" / "nomlet2.reg" : folder / "registry.reg";
        writeText(stored, "[HKEY_CURRENT_USER\\SOFTWARE\\BrakkelGames\\Nomlet2]\n\"old\"=hex:05\n");
        if (c.linked)
            fs::create_symlink(stored, folder / "registry.reg");
        ASSERT_EQ(chmod(stored.c_str(), c.before), 0);
        useHome(folder);
        write(u"Data", pattern(24));
        struct stat info;
        ASSERT_EQ(lstat(stored.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, c.after);
        EXPECT_EQ(fs::is_symlink(file()), c.linked);
    }
}

// A save through a link writes its temporary file beside the linked file, in a folder whose lock it does
// not hold: it never removes a file there but its own (another folder linked to the same file may be
// saving), and its name fits however long the linked file's name is.
TEST_F(Registry, ASaveThroughALinkRemovesNothingButItsOwnTemporaryFileWhoseNameFits) {
    const fs::path dotfiles = root_ / "dotfiles";
    fs::create_directory(dotfiles);
    const std::string longest(NAME_MAX, 'n');
    const std::vector<std::string> besides = {"nomlet2.reg.tmp", "nomlet2.reg.tmp.Ab12Cd",
                                              "nomlet2.reg.linktmp.Ab12Cd"};
    for (const std::string& beside : besides)
        writeText(dotfiles / beside, "another save's");
    for (const std::string& name : {std::string("nomlet2.reg"), longest}) {
        SCOPED_TRACE(name.size());
        const fs::path folder = root_ / ("home-" + std::to_string(name.size()));
        fs::create_directory(folder);
        fs::create_symlink(dotfiles / name, folder / "registry.reg");
        useHome(folder);
        testing::internal::CaptureStderr();
        write(u"Data", pattern(24));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_NE(readText(dotfiles / name).find("\"Data\""), std::string::npos);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dotfiles))
        names.push_back(entry.path().filename().string());
    std::vector<std::string> expected = besides;
    expected.push_back("nomlet2.reg");
    expected.push_back(longest);
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST_F(Registry, ASettingsFolderRemovedWhileTheProgramRunsIsNotMadeAgainByALaterSave) {
    useHome(root_ / "home");
    write(u"Data", pattern(24)); // the first save makes the folder
    ASSERT_TRUE(fs::exists(file()));
    HKEY key = open();
    BYTE two = 2;
    RegSetValueExW(key, u"later", 0, REG_BINARY, &two, 1);
    RegCloseKey(key);
    fs::remove_all(home_);

    testing::internal::CaptureStderr();
    platform::saveRegistryChanges();
    platform::registryReload(); // and the save at exit
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(home_));
    EXPECT_NE(error.find("removed"), std::string::npos) << error;

    // The next run finds no folder and makes it at its first save, as a first run does.
    write(u"Data", pattern(24));
    EXPECT_TRUE(fs::exists(file()));
}

} // namespace
