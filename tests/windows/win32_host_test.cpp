// The Windows host on its own, without the forms: windows where they are
// asked to be with the frame Windows gives their styles, what other
// programs send reaching the application, the clipboard, the wake.

#include "platform/host/win32/Win32Host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// After the project's headers; the host's CreateWindow is no macro here.
#include <windows.h>
#undef CreateWindow

namespace platform {
namespace {

class Win32HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        host_ = Win32Host::Create("calcform-host-test", error);
        ASSERT_NE(host_, nullptr) << error;
    }
    // Every message pumped without waiting.
    std::vector<Message> Pump() {
        MessageQueue queue;
        host_->PumpEvents(queue, false);
        std::vector<Message> taken;
        while (auto m = queue.Take()) taken.push_back(*m);
        return taken;
    }
    static HostWindowOptions Calculator() {
        HostWindowOptions o;
        o.title = "Calculator";
        o.outerPosition = {111, 152};
        o.clientSize = {224, 462};
        return o;
    }
    static HWND Native(const Win32Host& host, WindowHandle w) { return reinterpret_cast<HWND>(host.NativeWindow(w)); }

    std::unique_ptr<Win32Host> host_;
};

TEST_F(Win32HostTest, AWindowIsWhereItIsAskedWithTheFrameOfItsStyles) {
    host_->CreateWindow(2, Calculator());
    HWND hwnd = Native(*host_, 2);
    ASSERT_NE(hwnd, nullptr);
    RECT outer{}, client{};
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(outer.left, 111);
    EXPECT_EQ(outer.top, 152);
    EXPECT_EQ(client.right, 224);
    EXPECT_EQ(client.bottom, 462);
    const FrameExtents f = host_->Frame(2);
    EXPECT_EQ(outer.right - outer.left, 224 + f.left + f.right);
    EXPECT_EQ(outer.bottom - outer.top, 462 + f.top + f.bottom);
    EXPECT_GT(f.top, f.bottom) << "the caption is in the frame";

    host_->SetClientSize(2, {300, 200});
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);
    host_->SetOuterPosition(2, {10, 20});
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(outer.left, 10);
    EXPECT_EQ(outer.top, 20);
    // Owned, as every window is, by the hidden one with the program's name.
    host_->SetTaskListName(2, "Calculator form by QAV Software");
    HWND owner = GetWindow(hwnd, GW_OWNER);
    ASSERT_NE(owner, nullptr);
    wchar_t name[64] = {};
    GetWindowTextW(owner, name, 64);
    EXPECT_STREQ(name, L"Calculator form by QAV Software");
    host_->DestroyWindow(2);
    EXPECT_FALSE(IsWindow(hwnd));
}

// Another program's messages are handled inside the wait for posted ones:
// the log-off once stayed unseen until the next key.
TEST_F(Win32HostTest, WhatAnotherProgramSendsReachesTheWaitingApplication) {
    host_->CreateWindow(2, Calculator());
    host_->SetTaskListName(2, "Calculator form by QAV Software");
    HWND owner = GetWindow(Native(*host_, 2), GW_OWNER);
    Pump();
    std::thread other([owner] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(owner, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_BLOCK, 2000, &ignored);
        SendMessageTimeoutW(owner, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_BLOCK, 2000, &ignored);
    });
    // Woken in the end whatever comes, so that a message that never arrives
    // fails the test instead of hanging it.
    std::atomic<bool> done{false};
    std::atomic<bool> gaveUp{false};
    std::thread watchdog([this, &done, &gaveUp] {
        for (int i = 0; i < 30 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (done) return;
        gaveUp = true;
        host_->WakeFromAnyThread();
    });
    std::vector<std::uint32_t> codes;
    while (codes.size() < 2 && !gaveUp) {
        MessageQueue queue;
        host_->PumpEvents(queue, true);
        while (auto m = queue.Take())
            if (m->target == kNoWindow) codes.push_back(m->code);
    }
    done = true;
    other.join();
    watchdog.join();
    EXPECT_FALSE(gaveUp) << "the waiting pump did not return for them";
    EXPECT_EQ(codes, (std::vector<std::uint32_t>{WM_SETTINGCHANGE, WM_ENDSESSION}));
}

TEST_F(Win32HostTest, TheWakeEndsAWaitWithNothingPosted) {
    std::thread other([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        host_->WakeFromAnyThread();
    });
    MessageQueue queue;
    host_->PumpEvents(queue, true);
    other.join();
    EXPECT_TRUE(queue.Empty());
}

TEST_F(Win32HostTest, TheClipboardCarriesUnicodeText) {
    host_->CreateWindow(2, Calculator());
    if (!host_->OfferText(Selection::Clipboard, "-2,25 \xE2\x82\xAC")) GTEST_SKIP() << "no clipboard here";
    ASSERT_TRUE(host_->RequestText(Selection::Clipboard, 2, 7, 100));
    const std::vector<Message> posted = Pump();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, WM_SELECTIONTEXT);
    EXPECT_EQ(posted[0].target, 2u);
    EXPECT_EQ(posted[0].wParam, 7u);
    const SelectionText text = host_->TakeSelectionText(7);
    EXPECT_EQ(text.outcome, SelectionText::Outcome::Text);
    EXPECT_EQ(text.text, "-2,25 \xE2\x82\xAC");

    ASSERT_TRUE(host_->RequestText(Selection::Clipboard, 2, 8, 3));
    Pump();
    EXPECT_EQ(host_->TakeSelectionText(8).outcome, SelectionText::Outcome::TooLong);
    EXPECT_FALSE(host_->RequestText(Selection::Primary, 2, 9, 100)) << "Windows has no primary selection";
}

}  // namespace
}  // namespace platform
