/*
 * Answers Active Accessibility calls by looking things up in the session's accessible tree at the
 * time of each call. An object keeps only its id and the shared session, so nothing read from the
 * tree is cached. Calls about a particular object resolve their child argument through Target,
 * which relies on Tree to check that the tree and this object still exist; texts then leave
 * through GiveText, and other objects through Dispatch or Give. The same class enumerates its
 * children, with cursor_ as the position shared by Next, Skip and Reset.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/hostapi/Host.h"
// windows.h after the platform's headers (see AccessibleObject.h).
#include "msaa/AccessibleObject.h"
#include "msaa/MsaaWords.h"

namespace msaa {

namespace {

// A new BSTR of the UTF-8 text; null for an empty one, which clients take
// as "no such property" (S_FALSE goes with it).
BSTR Bstr(const std::string& utf8) {
    if (utf8.empty()) return nullptr;
    // This first call only measures. The byte length is passed explicitly, so no terminator is
    // counted; SysAllocStringLen adds its own. A two-byte "é" gives a length of 1.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    if (length <= 0) return nullptr;
    BSTR text = SysAllocStringLen(nullptr, UINT(length));
    if (text) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text, length);
    return text;
}

// Separates the two reasons for a null string: empty text gives S_FALSE, while text that could not
// be converted or allocated gives E_OUTOFMEMORY.
HRESULT GiveText(const std::string& utf8, BSTR* out) {
    if (!out) return E_POINTER;
    *out = Bstr(utf8);
    if (utf8.empty()) return S_FALSE;
    return *out ? S_OK : E_OUTOFMEMORY;
}

// A child argument that is a number: VT_I4, or VT_EMPTY for the object itself.
bool Number(const VARIANT& v, long& n) {
    if (v.vt == VT_EMPTY) {
        n = CHILDID_SELF;
        return true;
    }
    // Nothing is coerced: a VT_I2 or by-reference number is refused too, and Target turns that
    // into E_INVALIDARG.
    if (v.vt != VT_I4) return false;
    n = v.lVal;
    return true;
}

}  // namespace

AccessibleObject* AccessibleObject::Create(std::shared_ptr<const Session> session, a11y::Id id) {
    return new AccessibleObject(std::move(session), id);
}

HRESULT AccessibleObject::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    // Both bases derive from IUnknown, so a direct cast to it would be ambiguous. Going through
    // IAccessible every time also keeps the IUnknown pointer the same, which COM uses to compare
    // identity.
    if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IDispatch)) || IsEqualIID(riid, __uuidof(IAccessible))) {
        *object = static_cast<IAccessible*>(this);
    } else if (IsEqualIID(riid, __uuidof(IEnumVARIANT))) {
        *object = static_cast<IEnumVARIANT*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG AccessibleObject::AddRef() { return ++references_; }

ULONG AccessibleObject::Release() {
    // The count is kept in a local because no member may be touched after the delete. The
    // decrement is atomic, so just one caller sees it reach 0.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT AccessibleObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}
HRESULT AccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
HRESULT AccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
HRESULT AccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

// The session is checked first, since only a live tree can be asked about the id. Every path sets
// result, so a caller that gets null can return it as it stands.
a11y::AccessibleTree* AccessibleObject::Tree(HRESULT& result) const {
    if (!session_->tree) {
        result = RPC_E_DISCONNECTED;
        return nullptr;
    }
    if (!session_->tree->Exists(id_)) {
        result = E_INVALIDARG;
        return nullptr;
    }
    result = S_OK;
    return session_->tree;
}

// Zero or VT_EMPTY means this object, a positive number a child by position, a negative one an id
// anywhere in the tree. With children 7 and 9, 2 gives 9, 3 gives E_INVALIDARG and -7 gives 7. On
// failure target is left unset.
HRESULT AccessibleObject::Target(const VARIANT& child, a11y::Id& target) const {
    HRESULT result = S_OK;
    a11y::AccessibleTree* tree = Tree(result);
    if (!tree) return result;
    long n = 0;
    if (!Number(child, n)) return E_INVALIDARG;
    if (n == CHILDID_SELF) {
        target = id_;
        return S_OK;
    }
    if (n > 0) {
        const std::vector<a11y::Id> children = tree->Children(id_);
        if (std::size_t(n) > children.size()) return E_INVALIDARG;
        target = children[std::size_t(n) - 1];
        return S_OK;
    }
    // Numbers fit in a long: the tree counts up from 1 and never reaches 2^31.
    const auto id = a11y::Id(-static_cast<long long>(n));
    // Tree vouched only for this object's own id; the one named here may already be gone.
    if (!tree->Exists(id)) return E_INVALIDARG;
    target = id;
    return S_OK;
}

// The new object's single reference passes to whoever receives the pointer, and that receiver must
// release it. The cast picks the IAccessible base, as in QueryInterface.
IDispatch* AccessibleObject::Dispatch(a11y::Id id) const {
    return static_cast<IAccessible*>(Create(session_, id));
}

// This object is reported as the number CHILDID_SELF, which needs no release; another id becomes a
// new object whose reference the client owns.
void AccessibleObject::Give(a11y::Id id, VARIANT& out) const {
    if (id == id_) {
        out.vt = VT_I4;
        out.lVal = CHILDID_SELF;
        return;
    }
    out.vt = VT_DISPATCH;
    out.pdispVal = Dispatch(id);
}

HRESULT AccessibleObject::get_accParent(IDispatch** parent) {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    HRESULT result = S_OK;
    a11y::AccessibleTree* tree = Tree(result);
    if (!tree) return result;
    const std::optional<a11y::Id> up = tree->Parent(id_);
    if (!up) return S_FALSE;
    // A window's parent is its window's own object, as for any window.
    if (*up == a11y::kApplication) {
        // With no host or no native window there is no system object to return, so the answer is
        // S_FALSE with a null parent.
        const std::uintptr_t hwnd = session_->host ? session_->host->NativeWindow(tree->WindowOf(id_)) : 0;
        if (!hwnd) return S_FALSE;
        return CreateStdAccessibleObject(reinterpret_cast<HWND>(hwnd), OBJID_WINDOW, __uuidof(IDispatch),
                                         reinterpret_cast<void**>(parent));
    }
    *parent = Dispatch(*up);
    return S_OK;
}

// The count is also the highest positive child number that Target accepts.
HRESULT AccessibleObject::get_accChildCount(long* count) {
    if (!count) return E_POINTER;
    *count = 0;
    HRESULT result = S_OK;
    a11y::AccessibleTree* tree = Tree(result);
    if (!tree) return result;
    *count = long(tree->Children(id_).size());
    return S_OK;
}

HRESULT AccessibleObject::get_accChild(VARIANT child, IDispatch** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // CHILDID_SELF is accepted here too and gives a fresh object for the same id.
    a11y::Id target = 0;
    if (const HRESULT r = Target(child, target); FAILED(r)) return r;
    *object = Dispatch(target);
    return S_OK;
}

HRESULT AccessibleObject::get_accName(VARIANT child, BSTR* name) {
    a11y::Id target = 0;
    // Target succeeds only after Tree has found a live tree, so the session's tree can be used
    // directly after this check, here and in the calls below.
    if (const HRESULT r = Target(child, target); FAILED(r)) return r;
    return GiveText(session_->tree->Name(target), name);
}

HRESULT AccessibleObject::get_accValue(VARIANT child, BSTR* value) {
    a11y::Id target = 0;
    if (const HRESULT r = Target(child, target); FAILED(r)) return r;
    // A display's value is what it shows; other objects have none.
    if (session_->tree->RoleOf(target) != a11y::Role::Text) return GiveText({}, value);
    return GiveText(session_->tree->Text(target), value);
}

HRESULT AccessibleObject::get_accDescription(VARIANT child, BSTR* description) {
    a11y::Id target = 0;
    if (const HRESULT r = Target(child, target); FAILED(r)) return r;
    return GiveText(session_->tree->Description(target), description);
}

HRESULT AccessibleObject::get_accRole(VARIANT child, VARIANT* role) {
    if (!role) return E_POINTER;
    a11y::Id target = 0;
    if (const HRESULT r = Target(child, target); FAILED(r)) return r;
    role->vt = VT_I4;
    role->lVal = RoleNumber(session_->tree->RoleOf(target));
    return S_OK;
}

HRESULT AccessibleObject::get_accState(VARIANT child, VARIANT* state) {
    if (!state) return E_POINTER;
    a11y::Id target = 0;
    if (const HRESULT r = Target(child, target); FAILED(r)) return r;
    state->vt = VT_I4;
    state->lVal = StateBits(session_->tree->States(target));
    return S_OK;
}

// The tree is not consulted, so even a disconnected object answers S_FALSE with a null string.
HRESULT AccessibleObject::get_accHelp(VARIANT, BSTR* help) { return GiveText({}, help); }

HRESULT AccessibleObject::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleObject::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    a11y::Id target = 0;
    if (const HRESULT r = Target(child, target); FAILED(r)) return r;
    // The first action supplies the shortcut, the default action's text and what
    // accDoDefaultAction runs, so the three describe the same action.
    const std::vector<a11y::ActionInfo> actions = session_->tree->Actions(target);
    return GiveText(actions.empty() ? std::string() : ShortcutText(actions.front().keyBinding), shortcut);
}

HRESULT AccessibleObject::get_accFocus(VARIANT* focus) {
    if (!focus) return E_POINTER;
    // Cleared first, so that S_FALSE leaves VT_EMPTY, meaning no focus in this subtree.
    VariantInit(focus);
    HRESULT result = S_OK;
    a11y::AccessibleTree* tree = Tree(result);
    if (!tree) return result;
    if (tree->States(id_).Has(a11y::State::Focused)) {
        Give(id_, *focus);
        return S_OK;
    }
    // The focused object among the descendants, depth first.
    std::vector<a11y::Id> open = tree->Children(id_);
    // The vector works as a stack: the last child's subtree is searched before its earlier
    // siblings, and the first focused object found ends the search, however deep it lies.
    while (!open.empty()) {
        const a11y::Id next = open.back();
        open.pop_back();
        if (tree->States(next).Has(a11y::State::Focused)) {
            Give(next, *focus);
            return S_OK;
        }
        for (a11y::Id c : tree->Children(next)) open.push_back(c);
    }
    return S_FALSE;
}

HRESULT AccessibleObject::get_accSelection(VARIANT* selection) {
    if (!selection) return E_POINTER;
    VariantInit(selection);
    return S_FALSE;
}

HRESULT AccessibleObject::get_accDefaultAction(VARIANT child, BSTR* action) {
    a11y::Id target = 0;
    if (const HRESULT r = Target(child, target); FAILED(r)) return r;
    const std::vector<a11y::ActionInfo> actions = session_->tree->Actions(target);
    return GiveText(actions.empty() ? std::string() : ActionText(actions.front().name), action);
}

HRESULT AccessibleObject::accSelect(long flags, VARIANT child) {
    a11y::Id target = 0;
    if (const HRESULT r = Target(child, target); FAILED(r)) return r;
    // Only taking the focus is supported. Other flags are ignored when SELFLAG_TAKEFOCUS is among
    // them and refused without it.
    if (!(flags & SELFLAG_TAKEFOCUS)) return DISP_E_MEMBERNOTFOUND;
    return session_->tree->GrabFocus(target) ? S_OK : S_FALSE;
}

HRESULT AccessibleObject::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = *width = *height = 0;
    a11y::Id target = 0;
    if (const HRESULT r = Target(child, target); FAILED(r)) return r;
    // An object without extents gives S_FALSE, with the four values still at zero.
    const std::optional<platform::Rect> r = session_->tree->Extents(target);
    if (!r) return S_FALSE;
    *left = r->left;
    *top = r->top;
    *width = r->width;
    *height = r->height;
    return S_OK;
}

HRESULT AccessibleObject::accNavigate(long, VARIANT, VARIANT* end) {
    if (end) VariantInit(end);
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleObject::accHitTest(long x, long y, VARIANT* child) {
    if (!child) return E_POINTER;
    VariantInit(child);
    HRESULT result = S_OK;
    a11y::AccessibleTree* tree = Tree(result);
    if (!tree) return result;
    const platform::Point p{int(x), int(y)};
    // Children are asked before this object's own rectangle, so a child hit counts without testing
    // that rectangle. Only a point that hits no child falls through to the test below, which
    // answers with CHILDID_SELF.
    if (const std::optional<a11y::Id> hit = tree->ChildAtPoint(id_, p)) {
        Give(*hit, *child);
        return S_OK;
    }
    const std::optional<platform::Rect> own = tree->Extents(id_);
    if (!own || !own->Contains(p)) return S_FALSE;
    Give(id_, *child);
    return S_OK;
}

HRESULT AccessibleObject::accDoDefaultAction(VARIANT child) {
    a11y::Id target = 0;
    if (const HRESULT r = Target(child, target); FAILED(r)) return r;
    // Without an action there is nothing to queue. S_OK further down means only that the action
    // was queued, not that it has run.
    if (session_->tree->Actions(target).empty()) return DISP_E_MEMBERNOTFOUND;
    // Queued: it runs on the loop's next idle turn, as a click would.  The
    // call came as a message of COM's own, which the loop does not count as
    // one of the program's: it is woken for that turn.
    if (!session_->tree->DoAction(target, 0)) return S_FALSE;
    if (session_->host) session_->host->WakeFromAnyThread();
    return S_OK;
}

HRESULT AccessibleObject::put_accName(VARIANT, BSTR) { return DISP_E_MEMBERNOTFOUND; }
HRESULT AccessibleObject::put_accValue(VARIANT, BSTR) { return DISP_E_MEMBERNOTFOUND; }

// Hands out objects from cursor_ onwards, each with a reference the client must release. With
// three children, Next(2) gives two and S_OK; a second Next(2) gives one, sets fetched to 1 and
// returns S_FALSE. The child list is read anew each time, so cursor_ is a position, not a fixed
// object.
HRESULT AccessibleObject::Next(ULONG count, VARIANT* items, ULONG* fetched) {
    if (fetched) *fetched = 0;
    if (!items) return E_POINTER;
    HRESULT result = S_OK;
    a11y::AccessibleTree* tree = Tree(result);
    if (!tree) return result;
    const std::vector<a11y::Id> children = tree->Children(id_);
    ULONG given = 0;
    while (given < count && cursor_ < children.size()) {
        VariantInit(&items[given]);
        items[given].vt = VT_DISPATCH;
        items[given].pdispVal = Dispatch(children[cursor_++]);
        ++given;
    }
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
}

HRESULT AccessibleObject::Skip(ULONG count) {
    HRESULT result = S_OK;
    a11y::AccessibleTree* tree = Tree(result);
    if (!tree) return result;
    const std::size_t size = tree->Children(id_).size();
    // The clamp keeps the cursor from passing the end: with three children and the cursor at 1,
    // Skip(5) leaves it at 3.
    cursor_ = ULONG(std::min<std::size_t>(size, std::size_t(cursor_) + count));
    return cursor_ < size || count == 0 ? S_OK : S_FALSE;
}

HRESULT AccessibleObject::Reset() {
    cursor_ = 0;
    return S_OK;
}

HRESULT AccessibleObject::Clone(IEnumVARIANT** copy) {
    if (!copy) return E_POINTER;
    // The twin starts at the same position but has its own cursor, so advancing or resetting one
    // does not move the other. Its first reference belongs to the caller.
    AccessibleObject* twin = Create(session_, id_);
    twin->cursor_ = cursor_;
    *copy = static_cast<IEnumVARIANT*>(twin);
    return S_OK;
}

}  // namespace msaa
