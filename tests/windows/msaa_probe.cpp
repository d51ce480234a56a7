// An Active Accessibility client, as a screen reader is one: it asks a
// window of the program for its object with AccessibleObjectFromWindow and
// walks the tree through AccessibleChildren.
//   msaa_probe tree TITLE         one line for the window and each object below it, depth first:
//                                 "depth role name|value|states", the role in words, the value and
//                                 the states' bits in hex ("-" for no value)
//   msaa_probe press TITLE NAME   the default action of the object of that name
//   msaa_probe watch MS           for MS milliseconds, one line for each focus and value change
//                                 of any program: "focus NAME" or "value NAME|VALUE", flushed at once
// Exits 1 when there is no such window or object, 3 when the window gives no object, 2 on a
// wrong call.

#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Takes over the BSTR and frees it, so a caller must not use or free it afterwards. The length
// comes from SysStringLen instead of a terminator, so the result has no trailing null; a null BSTR
// gives an empty string.
std::string Utf8(BSTR text) {
    if (!text) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, int(SysStringLen(text)), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, int(SysStringLen(text)), out.data(), n, nullptr, nullptr);
    SysFreeString(text);
    return out;
}

const char* RoleWord(long role) {
    switch (role) {
    case ROLE_SYSTEM_CLIENT: return "client";
    case ROLE_SYSTEM_DIALOG: return "dialog";
    case ROLE_SYSTEM_ALERT: return "alert";
    case ROLE_SYSTEM_PUSHBUTTON: return "pushbutton";
    case ROLE_SYSTEM_STATICTEXT: return "statictext";
    case ROLE_SYSTEM_GRAPHIC: return "graphic";
    case ROLE_SYSTEM_TEXT: return "text";
    // Print passes 0 for a role that did not come back as a number, and that ends here too.
    default: return "other";
    }
}

// Addresses the object itself, not one of its child elements. A VT_I4 variant owns nothing, so the
// copies handed to each call need no VariantClear.
VARIANT Self() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

// The caller owns one reference to each object returned and must Release it. Child elements given
// only as numbers, without an object of their own, are left out; a failed call gives an empty
// list.
std::vector<IAccessible*> Children(IAccessible* object) {
    std::vector<IAccessible*> children;
    long count = 0;
    if (FAILED(object->get_accChildCount(&count)) || count <= 0) return children;
    std::vector<VARIANT> items(static_cast<std::size_t>(count));
    long got = 0;
    if (FAILED(AccessibleChildren(object, 0, count, items.data(), &got))) return children;
    // Fewer entries than were asked for may be filled in, so the loop runs to the number obtained.
    for (long i = 0; i < got; ++i) {
        VARIANT& item = items[std::size_t(i)];
        if (item.vt == VT_DISPATCH && item.pdispVal) {
            IAccessible* child = nullptr;
            if (SUCCEEDED(item.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&child))))
                children.push_back(child);
        }
        // Drops the variant's reference only; the one QueryInterface added keeps the child alive
        // for the caller.
        VariantClear(&item);
    }
    return children;
}

std::string Name(IAccessible* object) {
    BSTR name = nullptr;
    object->get_accName(Self(), &name);
    return Utf8(name);
}

void Print(IAccessible* object, int depth) {
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    object->get_accRole(Self(), &role);
    object->get_accState(Self(), &state);
    BSTR value = nullptr;
    // Compared with S_OK because S_FALSE also counts as success but means there is no value. An
    // empty value under S_OK prints as nothing between the bars, not as "-".
    const bool hasValue = object->get_accValue(Self(), &value) == S_OK;
    const std::string shown = hasValue ? Utf8(value) : "-";
    // Utf8 has freed the string only when there was a value.
    if (!hasValue && value) SysFreeString(value);
    std::printf("%d %s %s|%s|%lx\n", depth, RoleWord(role.vt == VT_I4 ? role.lVal : 0), Name(object).c_str(),
                shown.c_str(), static_cast<unsigned long>(state.vt == VT_I4 ? state.lVal : 0));
    for (IAccessible* child : Children(object)) {
        Print(child, depth + 1);
        child->Release();
    }
}

// Depth first, the object before its children, so the first match in the order Print shows wins.
// The result carries its own reference, which the caller releases; null means no match.
IAccessible* Find(IAccessible* object, const std::string& name) {
    if (Name(object) == name) {
        object->AddRef();
        return object;
    }
    IAccessible* found = nullptr;
    for (IAccessible* child : Children(object)) {
        // After a match the loop goes on without searching, since the remaining children still
        // have to be released.
        if (!found) found = Find(child, name);
        child->Release();
    }
    return found;
}

// With -1 the count includes the terminator: "Calc" gives n = 5 and a string of 4, and the second
// call writes its null over the string's own.
std::wstring Wide(const char* text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(std::size_t(n > 0 ? n - 1 : 0), L'\0');
    if (n > 1) MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), n);
    return out;
}

// Runs on the thread that set the hooks, while Watch retrieves messages. The variant filled in
// here says which element the event concerns, so it is passed on in place of Self().
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    IAccessible* source = nullptr;
    VARIANT which;
    VariantInit(&which);
    // Events arrive after the fact, so the object may already be gone; such an event prints no
    // line.
    if (FAILED(AccessibleObjectFromEvent(window, DWORD(object), DWORD(child), &source, &which)) || !source) return;
    BSTR name = nullptr;
    source->get_accName(which, &name);
    const std::string said = Utf8(name);
    if (event == EVENT_OBJECT_FOCUS) {
        std::printf("focus %s\n", said.c_str());
    } else {
        BSTR value = nullptr;
        source->get_accValue(which, &value);
        std::printf("value %s|%s\n", said.c_str(), Utf8(value).c_str());
    }
    std::fflush(stdout);
    source->Release();
}

int Watch(DWORD milliseconds) {
    // Two hooks of one event each: a single range from focus to value change would also deliver
    // the events numbered between them. The zeros stand for every process and thread.
    HWINEVENTHOOK focus = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, OnEvent, 0, 0,
                                          WINEVENT_OUTOFCONTEXT);
    HWINEVENTHOOK value = SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, OnEvent, 0,
                                          0, WINEVENT_OUTOFCONTEXT);
    if (!focus || !value) return 3;
    // Printed once both hooks are in place, so whoever waits for this line can cause events
    // without losing the first.
    std::printf("watching\n");
    std::fflush(stdout);
    const ULONGLONG end = GetTickCount64() + milliseconds;
    MSG message;
    // The same reading of the clock serves the test and the wait, so end - now cannot wrap below
    // zero. With 500 ms asked for and 120 gone, the wait lasts at most 380.
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(end - now), QS_ALLINPUT);
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    UnhookWinEvent(focus);
    UnhookWinEvent(value);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string verb = argv[1];
    if (verb == "watch") {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // Text that is not a number reads as 0, which sets the hooks, prints "watching" and ends
        // at once with 0.
        const int status = Watch(DWORD(std::strtoul(argv[2], nullptr, 10)));
        CoUninitialize();
        return status;
    }
    if ((verb == "tree" && argc != 3) || (verb == "press" && argc != 4) || (verb != "tree" && verb != "press"))
        return 2;
    HWND window = FindWindowW(L"calcform", Wide(argv[2]).c_str());
    if (!window) return 1;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IAccessible* root = nullptr;
    // The client area's object is the root at depth 0, so the window's frame and title bar are not
    // in the tree.
    if (FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&root))) ||
        !root)
        return 3;
    int status = 0;
    if (verb == "tree") {
        Print(root, 0);
    } else {
        IAccessible* target = Find(root, argv[3]);
        if (!target) {
            status = 1;
        } else {
            status = SUCCEEDED(target->accDoDefaultAction(Self())) ? 0 : 1;
            target->Release();
        }
    }
    // Interface pointers have to be released before CoUninitialize closes COM on this thread.
    root->Release();
    std::fflush(stdout);
    CoUninitialize();
    return status;
}
