// Window objects: the registry of live objects, binding an object to its window at creation, and the
// default handling of every window without an object.

#include "toolkit/CreationRecord.h"
#include "toolkit/Window.h"
#include "toolkit/WindowRegistry.h"

#include "platform/drivers/HeadlessSession.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// The class name ProbeWindow registers; the tests query the platform under it to see what the
// hooks put into the class.
constexpr LPCWSTR kTestClass = u"TestWindowObject";
constexpr UINT kProbe = WM_USER + 1;
// A value the default handler does not give, so kProbeAnswer shows the probe reached the object
// and 0 shows it did not.
constexpr LRESULT kProbeAnswer = 77;

// Gives distinct non-null handle values for registry lookups without making windows; fakeHandle(1)
// is 2 << 16, that is 0x20000.
HWND fakeHandle(int n) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(n + 1) << 16);
}

// Records what reaches its procedure and answers the probe message itself.
class ProbeWindow : public Window {
public:
    LRESULT windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
        received.push_back(msg);
        if (msg == WM_CREATE)
            createParameter = reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams;
        if (msg == kProbe)
            return kProbeAnswer;
        return Window::windowProc(hwnd, msg, wParam, lParam);
    }
    void preRegisterClass(WNDCLASS& wndClass) override { wndClass.lpszClassName = kTestClass; }
    bool preCreateWindow(CREATESTRUCT& createStruct) override {
        createStruct.cx = 50;
        createStruct.cy = 20;
        return allowCreation;
    }

    std::vector<UINT> received;
    // Starts at 1 rather than null, so a null after creation proves that WM_CREATE replaced it.
    LPVOID createParameter = reinterpret_cast<LPVOID>(1);
    bool allowCreation = true;
};

// The top-level window the probes hang below.
class Frame : public Window {
public:
    void preRegisterClass(WNDCLASS& wndClass) override { wndClass.lpszClassName = u"TestFrame"; }
    bool preCreateWindow(CREATESTRUCT& createStruct) override {
        createStruct.style = WS_VISIBLE;
        createStruct.cx = 240;
        createStruct.cy = 295;
        return true;
    }
};

class WindowObjectTest : public ::testing::Test {
protected:
    // The frame is created first so every probe has a parent; it holds one registry entry, which
    // the counts below allow for.
    WindowObjectTest() { frame.createWindow(nullptr, nullptr); }

    // Fills the registry up to the last free entry; answers how many objects that took.
    int fillRegistry() {
        // Objects register when constructed, so appending stops at the first one left out.
        while (isWindowObject(filler.emplace_back(std::make_unique<ProbeWindow>()).get()))
            ;
        // Dropping the left-out object frees no entry, so the registry stays full for the test
        // body.
        filler.pop_back();
        return static_cast<int>(filler.size());
    }

    // Declared before frame and filler so the session outlives both, since members are destroyed
    // in reverse order.
    platform::HeadlessSession session;
    Frame frame;
    std::vector<std::unique_ptr<ProbeWindow>> filler;
};

TEST_F(WindowObjectTest, RegistryHoldsTwentyFiveObjectsAndLeavesTheNextOneOut) {
    std::vector<std::unique_ptr<WindowObject>> objects;
    for (int i = 1; i < kWindowRegistrySize; ++i) // the frame holds the first entry
        objects.push_back(std::make_unique<WindowObject>());
    for (const auto& object : objects)
        EXPECT_TRUE(isWindowObject(object.get()));
    // With the frame and these objects every entry is taken, so a further object and null are both
    // reported unregistered.
    WindowObject extra;
    EXPECT_FALSE(isWindowObject(&extra));
    EXPECT_FALSE(isWindowObject(nullptr));
}

TEST_F(WindowObjectTest, ObjectLeftOutOfAFullRegistryNeverSeesAMessageOfItsWindow) {
    fillRegistry();
    ProbeWindow outsider;
    ASSERT_FALSE(isWindowObject(&outsider));

    // Creation still succeeds and the object keeps its handle; only the registry lookup that
    // routes messages fails.
    ASSERT_TRUE(outsider.createWindow(nullptr, frame.handle()));
    EXPECT_TRUE(IsWindow(outsider.handle()));
    // 0 is the default handler's answer; kProbeAnswer would mean the object was reached.
    EXPECT_EQ(SendMessageW(outsider.handle(), kProbe, 0, 0), 0);
    EXPECT_TRUE(outsider.received.empty());
    EXPECT_EQ(findWindowObject(outsider.handle()), nullptr);
}

TEST_F(WindowObjectTest, FreedEntriesAreTakenAgainLowestFirst) {
    std::array<std::unique_ptr<Window>, kWindowRegistrySize - 1> objects;
    // Entry 0 is the frame's, so object i stands in entry i + 1.
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i] = std::make_unique<Window>();
        objects[i]->bindHandle(fakeHandle(static_cast<int>(i) + 1));
    }
    objects[8].reset(); // entry 9
    objects[4].reset(); // entry 5

    // Sharing a handle with the object of the next entry shows which entry a newcomer took.
    Window first;
    // Entries 5 and 9 are free. If first took entry 5, the lookup of fakeHandle(6) meets it before
    // object 5 in entry 6; had it taken entry 9, object 5 would be found instead.
    first.bindHandle(fakeHandle(6));
    EXPECT_EQ(findWindowObject(fakeHandle(6)), &first);
    Window second;
    // second can only have taken entry 9, and it beats object 9 in entry 10 in the same way.
    second.bindHandle(fakeHandle(10));
    EXPECT_EQ(findWindowObject(fakeHandle(10)), &second);
    Window third;
    // Both freed entries are taken again, so the registry is full.
    EXPECT_FALSE(isWindowObject(&third));
}

TEST_F(WindowObjectTest, OfTwoObjectsWithOneHandleTheLowerEntryIsFound) {
    Window older, newer;
    older.bindHandle(fakeHandle(3));
    newer.bindHandle(fakeHandle(3));
    EXPECT_EQ(findWindowObject(fakeHandle(3)), &older);
    EXPECT_EQ(findWindowObject(nullptr), nullptr); // unbound objects are never found under null
}

TEST_F(WindowObjectTest, DestroyedObjectIsNoLongerRegisteredOrFound) {
    auto object = std::make_unique<Window>();
    Window* raw = object.get();
    object->bindHandle(fakeHandle(4));
    // Destroying the object must free its entry; afterwards raw is only compared as an address.
    object.reset();
    EXPECT_FALSE(isWindowObject(raw));
    EXPECT_EQ(findWindowObject(fakeHandle(4)), nullptr);
    // A second removal finds nothing and answers false.
    EXPECT_FALSE(unregisterWindowObject(raw));
}

TEST_F(WindowObjectTest, CreatedWindowIsBoundFromItsCreateMessageOn) {
    ProbeWindow probe;
    ASSERT_TRUE(probe.createWindow(nullptr, frame.handle()));
    ASSERT_NE(probe.handle(), nullptr);
    EXPECT_EQ(findWindowObject(probe.handle()), &probe);
    ASSERT_FALSE(probe.received.empty());
    EXPECT_EQ(probe.received.front(), static_cast<UINT>(WM_CREATE)); // nothing earlier reached it
    EXPECT_EQ(probe.createParameter, nullptr);                       // the record is not passed on
    EXPECT_EQ(SendMessageW(probe.handle(), kProbe, 0, 0), kProbeAnswer);
}

TEST_F(WindowObjectTest, CreatedWindowIsAVisibleChildOfTheHookedSizeInTheHookedClass) {
    ProbeWindow probe;
    ASSERT_TRUE(probe.createWindow(nullptr, frame.handle()));
    // ProbeWindow's hook leaves the style alone, so child and visible come from createWindow's
    // defaults; the client size is exactly the hook's 50 by 20.
    EXPECT_EQ(GetParent(probe.handle()), frame.handle());
    EXPECT_TRUE(IsWindowVisible(probe.handle()));
    RECT client{};
    GetClientRect(probe.handle(), &client);
    EXPECT_EQ(client.right, 50);
    EXPECT_EQ(client.bottom, 20);

    WNDCLASSW registered{};
    ASSERT_TRUE(GetClassInfoW(nullptr, kTestClass, &registered));
    // Class fields the hook did not touch keep createWindow's defaults: the shared procedure,
    // redraw on resize and the white stock brush.
    EXPECT_EQ(registered.lpfnWndProc, &sharedWindowProc);
    EXPECT_EQ(registered.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(registered.hbrBackground, GetStockObject(WHITE_BRUSH));
    // The hook replaced the name, so nothing was registered under the default one.
    EXPECT_FALSE(GetClassInfoW(nullptr, Window::kDefaultClassName, &registered));
}

TEST_F(WindowObjectTest, RefusedCreationRegistersTheClassButMakesNoWindow) {
    ProbeWindow probe;
    probe.allowCreation = false;
    // Refusal still leaves the class behind, as checked below.
    EXPECT_FALSE(probe.createWindow(nullptr, frame.handle()));
    EXPECT_EQ(probe.handle(), nullptr);
    EXPECT_TRUE(probe.received.empty());
    WNDCLASSW registered{};
    EXPECT_TRUE(GetClassInfoW(nullptr, kTestClass, &registered));
}

TEST_F(WindowObjectTest, FailedCreationLeavesTheHandleNull) {
    ProbeWindow probe;
    // A stale handle set beforehand shows that failure clears it rather than leaving it.
    probe.bindHandle(fakeHandle(2));
    // A child style with no parent is refused by the platform.
    EXPECT_FALSE(probe.createWindow(nullptr, nullptr));
    EXPECT_EQ(probe.handle(), nullptr);
}

class CreationRecordCase : public WindowObjectTest, public ::testing::WithParamInterface<bool> {};

// A window of the shared procedure made without a usable record: null, or naming an object that the
// registry left out.
TEST_P(CreationRecordCase, WindowWithoutAUsableRecordBindsNothingAndGetsDefaultHandling) {
    // Fills every entry, so outsider, made next, is left out of the registry.
    fillRegistry();
    ProbeWindow outsider;
    // Its return is ignored: only the class registration is needed.
    outsider.createWindow(nullptr, frame.handle()); // registers the class
    outsider.received.clear();
    // Cleared so the checks below see only the window made here.
    outsider.bindHandle(nullptr);

    // Even with this record outsider is unregistered, so bindCreationRecord passes the parameter
    // through and binds nothing.
    CreationRecord record{&outsider, nullptr};
    LPVOID param = GetParam() ? &record : nullptr;
    // Made directly rather than through createWindow, so nothing binds the handle afterwards
    // either.
    HWND hwnd = CreateWindowExW(0, kTestClass, u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame.handle(),
                                nullptr, nullptr, param);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(outsider.handle(), nullptr);
    EXPECT_EQ(findWindowObject(hwnd), nullptr);
    EXPECT_EQ(SendMessageW(hwnd, kProbe, 0, 0), 0);
    EXPECT_TRUE(outsider.received.empty());
}

INSTANTIATE_TEST_SUITE_P(NullOrUnregistered, CreationRecordCase, ::testing::Values(false, true));

TEST_F(WindowObjectTest, WindowOutlivesItsObjectAndThenGetsDefaultHandling) {
    auto probe = std::make_unique<ProbeWindow>();
    ASSERT_TRUE(probe->createWindow(nullptr, frame.handle()));
    HWND hwnd = probe->handle();
    // The object's destruction leaves the window alive but frees its entry, so the handle's
    // messages reach no object.
    probe.reset();
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(SendMessageW(hwnd, kProbe, 0, 0), 0);
}

TEST_F(WindowObjectTest, ShowActsOnlyOnAnExistingWindow) {
    ProbeWindow probe;
    probe.show(SW_SHOW); // nothing to show yet
    ASSERT_TRUE(probe.createWindow(nullptr, frame.handle()));
    // After creation show acts on the handle, hiding and then showing it.
    probe.show(SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(probe.handle()));
    probe.show(SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(probe.handle()));
}

} // namespace
