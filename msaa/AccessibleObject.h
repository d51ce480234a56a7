#pragma once
// One object of the accessible tree as Active Accessibility's IAccessible.
// Every object is a full object of its own (no simple elements), so that a
// client can keep it and ask it again; its children are found by position
// (1 to the count, as AccessibleChildren asks) and every object of the tree
// by the negative of its number, which is what the WinEvents name.
//
// Reference counted as COM wants; it holds the session, never the tree, so
// it outlives windows and the bridge safely: an object whose thing is gone
// answers E_INVALIDARG, one whose bridge is gone RPC_E_DISCONNECTED.

#include <atomic>
#include <memory>

#include "msaa/Session.h"

// After the platform's headers: windows.h's macros (WM_PAINT, CreateWindow)
// would rewrite the platform's own names of the same spelling.
#include <windows.h>
#include <oleacc.h>

namespace msaa {

class AccessibleObject final : public IAccessible, public IEnumVARIANT {
public:
    // A new object with one reference, the caller's.
    static AccessibleObject* Create(std::shared_ptr<const Session> session, a11y::Id id);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: no type library; clients call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

    // IEnumVARIANT: the children, each as its object.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override;

private:
    AccessibleObject(std::shared_ptr<const Session> session, a11y::Id id) : session_(std::move(session)), id_(id) {}
    ~AccessibleObject() = default;

    // The tree, or null with `result` saying why.
    a11y::AccessibleTree* Tree(HRESULT& result) const;
    // The object a call's child argument names: this one (CHILDID_SELF), a
    // child by position, or any object by its negated number.
    HRESULT Target(const VARIANT& child, a11y::Id& target) const;
    // An object for `id` in `out` as a dispatch reference.
    void Give(a11y::Id id, VARIANT& out) const;
    IDispatch* Dispatch(a11y::Id id) const;

    std::atomic<ULONG> references_{1};
    std::shared_ptr<const Session> session_;
    a11y::Id id_;
    ULONG cursor_ = 0;  // the enumeration's next child
};

}  // namespace msaa
